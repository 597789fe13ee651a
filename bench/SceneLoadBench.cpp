#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/registerComponents.h"

namespace {

engine::Runtime::Options gameOptions() {
    engine::Runtime::Options opts;
    opts.registerComponents = game::registerComponents;
    return opts;
}

const std::filesystem::path kScenes = std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes";

void BM_LoadHouseScene(benchmark::State& state) {
    engine::Runtime rt(engine::SettingsStore::inMemory(), gameOptions());
    engine::World& world = rt.world();
    world.setScenesDirectory(kScenes);
    world.loadSceneNow("Scene");  // the first load pays for cold file caches

    // Each load replaces the previous scene, so the world never grows.
    for (auto _ : state) world.loadSceneNow("Scene");

    state.counters["objects"] = static_cast<double>(world.objects().size());
}
BENCHMARK(BM_LoadHouseScene)->Unit(benchmark::kMicrosecond);

void BM_HouseFrame(benchmark::State& state) {
    engine::Runtime rt(engine::SettingsStore::inMemory(), gameOptions());
    engine::World& world = rt.world();
    world.setScenesDirectory(kScenes);
    world.loadSceneNow("Scene");
    // The first morning, so the day's routines are running when timing starts.
    world.run(20.0);

    for (auto _ : state) world.frame(engine::World::kHeadlessFrame);

    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["routines"] = world.runningRoutines();
    state.SetLabel(std::to_string(world.objects().size()) + " objects, " +
                   std::to_string(world.runningRoutines()) + " routines");
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
