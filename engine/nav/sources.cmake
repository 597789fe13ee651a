# Navigation on Recast/Detour, with DetourTileCache (carving) and DetourCrowd (agents).
find_path(VEXMOR_RECAST_INCLUDE_DIR DetourTileCache.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourTileCache DetourCrowd)
  find_library(VEXMOR_${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
if(NOT TARGET vexmor_recast)
  add_library(vexmor_recast INTERFACE)
  # SYSTEM: the library's own warnings are not ours.
  target_include_directories(vexmor_recast SYSTEM INTERFACE ${VEXMOR_RECAST_INCLUDE_DIR})
  target_link_libraries(vexmor_recast INTERFACE
    ${VEXMOR_DetourCrowd_LIBRARY} ${VEXMOR_DetourTileCache_LIBRARY} ${VEXMOR_Detour_LIBRARY} ${VEXMOR_Recast_LIBRARY})
endif()

set(VEXMOR_NAV_SOURCES
  engine/geometry/Primitives.cpp
  engine/nav/NavMeshAgent.cpp
  engine/nav/NavMeshBuild.cpp
  engine/nav/NavMeshObstacle.cpp
  engine/nav/NavMeshSystem.cpp
)
list(APPEND VEXMOR_ENGINE_SOURCES ${VEXMOR_NAV_SOURCES})
