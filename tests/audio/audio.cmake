# Tests of the OpenAL backend and the asset generator, in their own executable.
# gtest_discover_tests runs each test in a process of its own, which the
# OpenAL tests need: OpenAL Soft reads its driver choice once per process.
include(GoogleTest)
add_executable(vexmor_audio_tests
  ${CMAKE_CURRENT_LIST_DIR}/AssetGenTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenAlAudioTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavClipTest.cpp
)
vexmor_target_defaults(vexmor_audio_tests)
target_link_libraries(vexmor_audio_tests PRIVATE
  vexmor_engine OpenAL::OpenAL PkgConfig::STB GTest::gtest GTest::gtest_main)
target_compile_definitions(vexmor_audio_tests PRIVATE
  VEXMOR_ASSETGEN="$<TARGET_FILE:vexmor_assetgen>" VEXMOR_FONT="${VEXMOR_FONT}")
add_dependencies(vexmor_audio_tests vexmor_assetgen)
gtest_discover_tests(vexmor_audio_tests DISCOVERY_TIMEOUT 60)
