#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"

namespace {

constexpr int kRoots = 200;
constexpr int kChildrenPerRoot = 9;  // 200 * (1 + 9) = 2,000 objects
constexpr int kMovers = 500;
constexpr int kWaiters = 200;

/// Per-frame work of a typical small script: read the frame time, move,
/// turn back at the edge. Kept cheap so the engine's share shows.
class BenchMover : public engine::Behaviour {
public:
    const char* typeName() const override { return "BenchMover"; }
    void update() override {
        float dt = world().time().deltaTime;
        engine::Vec3 p = object().localPosition() + velocity * dt;
        object().setLocalPosition(p);
        if (p.x > 10 || p.x < -10) velocity.x = -velocity.x;
    }
    engine::Vec3 velocity{1, 0, 0.5f};
};

/// Keeps one routine waiting at all times, either on seconds or on frames.
class BenchWaiter : public engine::Behaviour {
public:
    const char* typeName() const override { return "BenchWaiter"; }
    void created() override {
        if (useFrames)
            startRoutine(frameLoop());
        else
            startRoutine(secondsLoop());
    }

    engine::Routine secondsLoop() {
        for (;;) {
            co_await engine::seconds(0.5);
            ++ticks;
        }
    }
    engine::Routine frameLoop() {
        for (;;) {
            co_await engine::nextFrame();
            ++ticks;
        }
    }

    bool useFrames = false;
    long long ticks = 0;
};

void BM_FrameSyntheticScene(benchmark::State& state) {
    engine::Runtime rt(engine::SettingsStore::inMemory(), engine::Runtime::Options{});
    engine::World& world = rt.world();

    std::vector<engine::Object*> objects;
    objects.reserve(kRoots * (1 + kChildrenPerRoot));
    for (int r = 0; r < kRoots; ++r) {
        engine::Object* root = world.createObject("Root" + std::to_string(r));
        objects.push_back(root);
        for (int c = 0; c < kChildrenPerRoot; ++c)
            objects.push_back(world.createObject("Child" + std::to_string(c), root));
    }
    // Spread the components over roots and children alike.
    int components = 0;
    for (int i = 0; i < kMovers; ++i, ++components)
        objects[static_cast<std::size_t>(i) * objects.size() / kMovers]->addComponent<BenchMover>();
    for (int i = 0; i < kWaiters; ++i, ++components) {
        auto* w = objects[(static_cast<std::size_t>(i) * objects.size() / kWaiters + 3) % objects.size()]
                      ->addComponent<BenchWaiter>();
        w->useFrames = (i % 2) == 1;
    }

    // Warm up: runs created(), starts the routines and settles the vectors.
    for (int i = 0; i < 10; ++i) world.frame(engine::World::kHeadlessFrame);

    for (auto _ : state) world.frame(engine::World::kHeadlessFrame);

    state.counters["objects"] = static_cast<double>(world.objects().size());
    state.counters["components"] = components;
    state.counters["routines"] = world.runningRoutines();
}
BENCHMARK(BM_FrameSyntheticScene)->Unit(benchmark::kMicrosecond);

}  // namespace
