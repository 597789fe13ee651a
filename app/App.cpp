#include "app/App.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/ScriptDriver.h"
#include "game/registerComponents.h"

namespace {

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

int runScript(engine::Runtime& runtime, const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "vexmor: cannot read script %s\n", file.c_str());
        return 2;
    }
    engine::ScriptDriver driver(runtime, std::cout);
    return driver.run(in, file) ? 0 : 1;
}

// Until the window lands, play runs the house headless in real time and reports the days.
int play(engine::Runtime& runtime, const std::string& scene) {
    engine::World& world = runtime.world();
    world.loadSceneNow(scene);
    std::fprintf(stderr, "vexmor: this build has no window yet; the house runs headless (Ctrl-C quits)\n");
    std::string lastDay;
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        world.frame(engine::World::kHeadlessFrame);
        engine::Object* controller = world.find("GameController");
        engine::Behaviour* days = controller ? controller->getComponent("startNewDay") : nullptr;
        if (auto day = days ? engine::readField(*days, "daysCounter") : std::nullopt; day && *day != lastDay) {
            lastDay = *day;
            std::printf("day %s\n", day->c_str());
            std::fflush(stdout);
        }
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

}  // namespace

int runApp(const AppOptions& o) {
    auto dataDir = o.dataDir.empty() ? engine::SettingsStore::defaultDirectory() : o.dataDir;
    engine::Runtime::Options options;
    options.seed = o.seed.value_or(o.script.empty() ? clockSeed() : 1);
    options.registerComponents = game::registerComponents;
    engine::Runtime runtime(engine::SettingsStore::open(dataDir), std::move(options));
    try {
        runtime.world().setScenesDirectory(o.scenesDir.empty() ? std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes"
                                                               : o.scenesDir);
        if (!o.script.empty()) {
            if (!o.headless) std::fprintf(stderr, "vexmor: no window backends in this build yet; running headless\n");
            return runScript(runtime, o.script);
        }
        return play(runtime, o.scene);
    } catch (const engine::SceneError& e) {
        std::fprintf(stderr, "vexmor: %s\n", e.what());
        return 2;
    }
}
