# libFuzzer targets, built by clang into a build of their own
# (scripts/build --fuzz): the settings store's reader, the scene loader, the
# script driver, the WAV reader of sound assets and the remote-settings
# reader, each under AddressSanitizer and UBSan. Only the engine's headless
# sources are compiled, to keep the build small.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VEXMOR_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(VEXMOR_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
set(VEXMOR_FUZZ_FLAGS -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
set(VEXMOR_FUZZ_LINK -fsanitize=fuzzer,address,undefined)

# The engine's own source list, less what needs a window, a GL context or a
# sound device, and less the settings store, which has a library of its own.
include(engine/sources.cmake)
set(VEXMOR_FUZZ_ENGINE_SOURCES ${VEXMOR_ENGINE_SOURCES})
list(FILTER VEXMOR_FUZZ_ENGINE_SOURCES EXCLUDE REGEX "engine/render/gl/|SdlInput|OpenAlAudio|SettingsStore")
list(REMOVE_DUPLICATES VEXMOR_FUZZ_ENGINE_SOURCES)

add_library(vexmor_fuzzlib_settings STATIC engine/platform/SettingsStore.cpp)
add_library(vexmor_fuzzlib_engine STATIC ${VEXMOR_FUZZ_ENGINE_SOURCES})
foreach(lib vexmor_fuzzlib_settings vexmor_fuzzlib_engine)
  target_compile_options(${lib} PRIVATE -Wall -Wextra ${VEXMOR_FUZZ_FLAGS})
  target_include_directories(${lib} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${lib} PUBLIC nlohmann_json::nlohmann_json)
endforeach()
target_link_libraries(vexmor_fuzzlib_engine PUBLIC vexmor_fuzzlib_settings vexmor_recast ${VEXMOR_PHYSICS_LIBRARIES} SDL2::SDL2
                      PkgConfig::VEXMOR_HTTPLIB)

# Each target, its seed corpora (the real files), and its regression inputs:
# every crash the fuzzer found, kept as a test that replays it.
set(VEXMOR_FUZZ_TARGETS settings scene script wav remote)
set(VEXMOR_FUZZ_settings_LIB vexmor_fuzzlib_settings)
set(VEXMOR_FUZZ_settings_SEEDS ${VEXMOR_FUZZ_DIR}/seeds/settings)
set(VEXMOR_FUZZ_scene_LIB vexmor_fuzzlib_engine)
set(VEXMOR_FUZZ_scene_SEEDS ${PROJECT_SOURCE_DIR}/scenes ${PROJECT_SOURCE_DIR}/scenes/house
    ${PROJECT_SOURCE_DIR}/scenes/templates ${PROJECT_SOURCE_DIR}/tests/scenes ${VEXMOR_FUZZ_DIR}/scenes)
set(VEXMOR_FUZZ_script_LIB vexmor_fuzzlib_engine)
set(VEXMOR_FUZZ_script_SEEDS ${PROJECT_SOURCE_DIR}/tests/scripts ${PROJECT_SOURCE_DIR}/tests/scripts-failing
    ${VEXMOR_FUZZ_DIR}/seeds/script)

set(VEXMOR_FUZZ_wav_LIB vexmor_fuzzlib_engine)
set(VEXMOR_FUZZ_wav_SEEDS ${VEXMOR_FUZZ_DIR}/seeds/wav)
set(VEXMOR_FUZZ_remote_LIB vexmor_fuzzlib_engine)
set(VEXMOR_FUZZ_remote_SEEDS ${VEXMOR_FUZZ_DIR}/seeds/remote)

# Seconds of the short run in the sanitizer tests; scripts/fuzz runs longer.
set(VEXMOR_FUZZ_SECONDS 20 CACHE STRING "Length of each fuzz target's ctest run")
enable_testing()
foreach(name ${VEXMOR_FUZZ_TARGETS})
  set(exe vexmor_fuzz_${name})
  string(SUBSTRING ${name} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${name} 1 -1 rest)
  add_executable(${exe} ${VEXMOR_FUZZ_DIR}/Fuzz${first}${rest}.cpp)
  target_compile_options(${exe} PRIVATE -Wall -Wextra ${VEXMOR_FUZZ_FLAGS})
  target_link_options(${exe} PRIVATE ${VEXMOR_FUZZ_LINK})
  target_link_libraries(${exe} PRIVATE ${VEXMOR_FUZZ_${name}_LIB})
  target_compile_definitions(${exe} PRIVATE VEXMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                            VEXMOR_FUZZ_SCENES="${VEXMOR_FUZZ_DIR}/scenes")
  set(regressions ${VEXMOR_FUZZ_DIR}/regressions/${name})
  if(EXISTS ${regressions})
    add_test(NAME fuzz.${name}.regressions COMMAND ${exe} -runs=0 ${regressions})
  endif()
  string(REPLACE ";" " " seeds "${VEXMOR_FUZZ_${name}_SEEDS}")
  add_test(NAME fuzz.${name}.short
    COMMAND sh -c "d=$(mktemp -d) && $<TARGET_FILE:${exe}> -max_total_time=${VEXMOR_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=$<TARGET_FILE_DIR:${exe}>/ \"$d\" ${seeds}; rc=$?; rm -rf \"$d\"; exit $rc")
endforeach()
