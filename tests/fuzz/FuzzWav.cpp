// libFuzzer target: the WAV reader behind every AudioSource clip, on any
// bytes a sound asset could hold. It must load or refuse with a message,
// never crash, hang or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/WavClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vexmor-fuzz-" + std::to_string(::getpid()) + ".wav");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    engine::loadMonoClip(file, error);
    return 0;
}
