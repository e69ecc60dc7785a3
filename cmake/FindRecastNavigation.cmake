# Finds the navigation-mesh libraries (Debian: librecast-dev), which ship no CMake or pkg-config file.
# Defines RecastNavigation_FOUND and the imported targets RecastNavigation::Recast, ::Detour,
# ::DetourCrowd and ::DetourTileCache. Sources include them as <recastnavigation/Recast.h> etc.
include(FindPackageHandleStandardArgs)

find_path(RecastNavigation_INCLUDE_DIR recastnavigation/DetourNavMesh.h)
find_library(RecastNavigation_Recast_LIBRARY NAMES Recast)
find_library(RecastNavigation_Detour_LIBRARY NAMES Detour)
find_library(RecastNavigation_DetourCrowd_LIBRARY NAMES DetourCrowd)
find_library(RecastNavigation_DetourTileCache_LIBRARY NAMES DetourTileCache)

find_package_handle_standard_args(RecastNavigation
  REQUIRED_VARS
    RecastNavigation_INCLUDE_DIR
    RecastNavigation_Recast_LIBRARY
    RecastNavigation_Detour_LIBRARY
    RecastNavigation_DetourCrowd_LIBRARY
    RecastNavigation_DetourTileCache_LIBRARY
)

if(RecastNavigation_FOUND)
  foreach(lib Recast Detour DetourCrowd DetourTileCache)
    if(NOT TARGET RecastNavigation::${lib})
      add_library(RecastNavigation::${lib} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${lib} PROPERTIES
        IMPORTED_LOCATION "${RecastNavigation_${lib}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
  set_property(TARGET RecastNavigation::DetourTileCache APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
endif()

mark_as_advanced(RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY RecastNavigation_Detour_LIBRARY
                 RecastNavigation_DetourCrowd_LIBRARY RecastNavigation_DetourTileCache_LIBRARY)
