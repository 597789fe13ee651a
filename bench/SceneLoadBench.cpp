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
    // Past the first morning (its routines end at about 17.5 s): the player
    // is up and the day runs on per-frame updates.
    world.run(20.0);

    for (auto _ : state) world.frame(engine::World::kHeadlessFrame);

    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["routines"] = world.runningRoutines();
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

// The morning's routines end at about 17.5 s, so frames with live routines
// are timed between 1 s and 17 s, reloading the house (untimed) in between.
void BM_HouseMorningFrame(benchmark::State& state) {
    engine::Runtime rt(engine::SettingsStore::inMemory(), gameOptions());
    engine::World& world = rt.world();
    world.setScenesDirectory(kScenes);
    double start = 0;  // game time does not restart with a scene load
    auto restart = [&world, &start] {
        world.loadSceneNow("Scene");
        start = world.time().time;
        world.run(1.0);
    };
    restart();
    long long routineFrames = 0, routineSum = 0;

    for (auto _ : state) {
        if (world.time().time - start > 17.0) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        world.frame(engine::World::kHeadlessFrame);
        ++routineFrames;
        routineSum += world.runningRoutines();
    }

    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["avgRoutines"] = routineFrames ? static_cast<double>(routineSum) / routineFrames : 0.0;
}
BENCHMARK(BM_HouseMorningFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
