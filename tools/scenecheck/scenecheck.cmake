# The scene checker, used by `vexmor --check` and the scene tests.
add_library(vexmor_scenecheck STATIC tools/scenecheck/SceneChecker.cpp)
vexmor_target_defaults(vexmor_scenecheck)
target_link_libraries(vexmor_scenecheck PUBLIC vexmor_game)
