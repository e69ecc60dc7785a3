# A player's start (no screenshot): --startup-report shows the first frame, says where the time went and
# quits. Called as: cmake -DEXE=... -DWORK=<scratch folder> -P CheckStartup.cmake
file(REMOVE_RECURSE ${WORK})
if("$ENV{DISPLAY}" STREQUAL "")
  set(ENV{SDL_VIDEODRIVER} offscreen)
endif()
execute_process(COMMAND ${EXE} --data-dir ${WORK}/data --startup-report
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT err MATCHES "startup: GL context .*startup: first frame shown +[0-9.]+ ms")
  message(FATAL_ERROR "the start did not report its first frame (${rc}):\n${out}\n${err}")
endif()
