// libFuzzer target: the scene loader, on any bytes a scene file could hold,
// with the engine's own components registered. It must build or refuse
// with a SceneError, never crash, hang or leak. Includes resolve against a
// directory that links the real templates and house parts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

struct Sandbox {
    fs::path dir = fs::temp_directory_path() / ("vexmor-fuzz-scene-" + std::to_string(::getpid()));
    fs::path file = dir / "Fuzz.json";
    engine::Runtime runtime{engine::SettingsStore::inMemory()};

    Sandbox() {
        std::error_code ec;
        fs::create_directories(dir, ec);
        for (const char* part : {"templates", "house"})
            fs::create_directory_symlink(fs::path(VEXMOR_SOURCE_DIR) / "scenes" / part, dir / part, ec);
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Sandbox box;
    {
        std::ofstream out(box.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        engine::SceneLoader(box.runtime.world(), box.file).build();
    } catch (const engine::SceneError&) {
        // A refused file is the right answer to most inputs.
    }
    return 0;
}
