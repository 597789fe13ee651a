#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SettingsStore.h"
#include "game/registerComponents.h"

namespace {

constexpr double kMorning = 17.5;      // seconds until the first morning's routines end
constexpr double kPatrol = 10 * 60.0;  // ten minutes of the enemy walking the house

// How a new user meets the house headless: load it, let the first morning
// play and then ten minutes of patrol, at the fixed 60 Hz frame. The load is
// not timed. "xRealTime" is simulated seconds per second of wall time.
void BM_HouseMorningAndPatrol(benchmark::State& state) {
    double simulated = 0, wall = 0;
    engine::PhysicsWorld::Stats stats;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Runtime::Options opts;
        opts.registerComponents = game::registerComponents;
        engine::Runtime rt(engine::SettingsStore::inMemory(), std::move(opts));
        engine::World& world = rt.world();
        world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes");
        world.loadSceneNow("Scene");
        state.ResumeTiming();

        auto start = std::chrono::steady_clock::now();
        world.run(kMorning + kPatrol);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += kMorning + kPatrol;

        state.PauseTiming();
        stats = engine::PhysicsWorld::of(world)->stats();
        state.ResumeTiming();
    }
    state.counters["xRealTime"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["colliders"] = stats.colliders;
    state.counters["touchingPairs"] = stats.touchingPairs;
}
BENCHMARK(BM_HouseMorningAndPatrol)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
