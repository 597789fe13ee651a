# Sound on OpenAL Soft; SDL2 only decodes WAV files.
find_package(OpenAL REQUIRED)
find_package(SDL2 REQUIRED)
set(VEXMOR_AUDIO_SOURCES
  engine/audio/OpenAlAudio.cpp
  engine/audio/WavClip.cpp
)
# Linked by the root CMakeLists. Imported targets, so their headers are
# system headers and their warnings are not ours.
set(VEXMOR_AUDIO_LIBRARIES OpenAL::OpenAL SDL2::SDL2)
list(APPEND VEXMOR_ENGINE_SOURCES ${VEXMOR_AUDIO_SOURCES})
