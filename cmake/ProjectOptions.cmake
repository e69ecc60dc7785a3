# Flags every target of ours shares; third-party code never sees them.
add_library(velmora_options INTERFACE)
target_compile_options(velmora_options INTERFACE -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports impossible overlaps and out-of-bounds copies inside std::string at -O1 and above (known
  # false positives, which inlining through the precompiled header brings out).
  target_compile_options(velmora_options INTERFACE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow)
endif()
target_compile_definitions(velmora_options INTERFACE VELMORA_VERSION="${PROJECT_VERSION}")
if(VELMORA_SANITIZE)
  target_compile_options(velmora_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(velmora_options INTERFACE -fsanitize=address,undefined)
endif()

# velmora_module(<target> SOURCES ... [DEPS ...]) : a static library of one module of a layer.
function(velmora_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC velmora_options ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  if(VELMORA_PCH)
    target_precompile_headers(${name} REUSE_FROM velmora_pch)
  endif()
endfunction()

# Precompiled headers, built once and reused by every library (and, for the tests, every test program).
option(VELMORA_PCH "Use precompiled headers" ON)
if(VELMORA_PCH)
  add_library(velmora_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/pch.cpp)
  target_include_directories(velmora_pch PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(velmora_pch PUBLIC velmora_options glm::glm)
  target_precompile_headers(velmora_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/Common.h)
endif()
