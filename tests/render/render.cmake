# Renderer, window input and text tests, in executables of their own: each
# test runs in a process of its own (gtest_discover_tests), so each picks
# its SDL video driver before SDL starts. The GL tests draw offscreen through
# Mesa (SDL_VIDEODRIVER=offscreen, set by the tests); the window test starts
# its own Xvfb and skips when there is none.
include(GoogleTest)
set(VEXMOR_RENDER_TEST_DIR ${CMAKE_CURRENT_LIST_DIR})
# Mesa's drivers keep allocations until the process ends and are unloaded
# before the leak check, so it cannot tell them apart: no leak check here.
set(VEXMOR_GL_TEST_ENV "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

add_executable(vexmor_render_tests
  ${VEXMOR_RENDER_TEST_DIR}/DesktopHabitsTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/DevOverlayTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/FieldEditorTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/GlRenderTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/ParticleEmitterTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/RenderMeshTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/SdlInputTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/TextLayoutTest.cpp
  ${VEXMOR_RENDER_TEST_DIR}/VertexLightingTest.cpp
)
add_executable(vexmor_window_tests ${VEXMOR_RENDER_TEST_DIR}/WindowInputTest.cpp)
# Under the sanitizers the leak check leaves out what the GL driver keeps until exit.
set(VEXMOR_RENDER_TEST_ENV "LSAN_OPTIONS=suppressions=${VEXMOR_RENDER_TEST_DIR}/lsan.supp")
foreach(t vexmor_render_tests vexmor_window_tests)
  vexmor_target_defaults(${t})
  target_link_libraries(${t} PRIVATE vexmor_game SDL2::SDL2 PkgConfig::VEXMOR_STB PkgConfig::VEXMOR_IMGUI GTest::gtest GTest::gtest_main)
  target_compile_definitions(${t} PRIVATE VEXMOR_RENDER_TEST_SCENES="${VEXMOR_RENDER_TEST_DIR}/scenes")
  gtest_discover_tests(${t} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${VEXMOR_RENDER_TEST_ENV}")
endforeach()

# The executable with real backends: scripts can take screenshots offscreen,
# --bench-frames reports its figures, and no GL means a clear exit 3.
add_test(NAME render.script_screenshot
  COMMAND sh -c "d=$(mktemp -d) && cd \"$d\" && SDL_VIDEODRIVER=offscreen VEXMOR_CACHE_DIR=\"$d/cache\" $<TARGET_FILE:vexmor> --script ${VEXMOR_RENDER_TEST_DIR}/scripts/screenshot.vxs --data \"$d\"; rc=$?; test -s \"$d/house.png\"; shot=$?; rm -rf \"$d\"; [ $rc -eq 0 ] && [ $shot -eq 0 ]")
add_test(NAME render.bench_frames_reports
  COMMAND sh -c "d=$(mktemp -d) && SDL_VIDEODRIVER=offscreen VEXMOR_CACHE_DIR=\"$d/cache\" $<TARGET_FILE:vexmor> --bench-frames 5 --data \"$d\" > \"$d/out\"; rc=$?; cat \"$d/out\"; grep -q '^frame time: median .* ms, 99th percentile .* ms$' \"$d/out\" && grep -q '^draw calls per frame: median [0-9]' \"$d/out\"; found=$?; rm -rf \"$d\"; [ $rc -eq 0 ] && [ $found -eq 0 ]")
add_test(NAME render.no_gl_exits_3
  COMMAND sh -c "d=$(mktemp -d); SDL_VIDEODRIVER=dummy $<TARGET_FILE:vexmor> --data \"$d\" 2> \"$d/err\"; rc=$?; cat \"$d/err\"; grep -q 'cannot open the window' \"$d/err\"; found=$?; rm -rf \"$d\"; [ $rc -eq 3 ] && [ $found -eq 0 ]")
set_tests_properties(render.script_screenshot render.bench_frames_reports render.no_gl_exits_3
  PROPERTIES ENVIRONMENT "${VEXMOR_RENDER_TEST_ENV}")
set_tests_properties(render.no_gl_exits_3 PROPERTIES TIMEOUT 30)
set_tests_properties(render.script_screenshot render.bench_frames_reports PROPERTIES ENVIRONMENT "${VEXMOR_GL_TEST_ENV}")
