#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsStore.h"

namespace {

constexpr int kStatics = 1500;
constexpr int kBodies = 40;
constexpr int kTriggers = 60;
constexpr float kStep = 0.02f;

engine::Object* box(engine::World& world, const std::string& name, engine::Vec3 at, engine::Vec3 size,
                    bool trigger = false, engine::Object* parent = nullptr) {
    engine::Object* o = world.createObject(name, parent);
    o->setPosition(at);
    auto* c = o->addComponent<engine::BoxCollider>();
    c->setSize(size);
    c->setTrigger(trigger);
    return o;
}

// A house-sized 40 x 40 m floor plan: rooms of walls with furniture and
// clutter in them, loose bodies on the floor, trigger volumes across rooms
// (touching walls and furniture, as real ones do), and the player walking
// a loop through them.
void BM_PhysicsStepHouse(benchmark::State& state) {
    engine::Runtime rt(engine::SettingsStore::inMemory());
    engine::World& world = rt.world();
    auto& physics = *engine::PhysicsWorld::of(world);

    int statics = 0;
    box(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    ++statics;
    // Rooms on a 5 m grid: two walls each, then furniture and small clutter
    // grouped under a parent per room, like a scene file's hierarchy.
    for (int rx = 0; rx < 8 && statics < kStatics; ++rx)
        for (int rz = 0; rz < 8 && statics < kStatics; ++rz) {
            float x0 = -20 + 5.0f * rx, z0 = -20 + 5.0f * rz;
            engine::Object* room = world.createObject("Room");
            room->setPosition({x0, 0, z0});
            box(world, "WallX", {x0 + 2.5f, 1.5f, z0}, {5, 3, 0.2f}, false, room);
            box(world, "WallZ", {x0, 1.5f, z0 + 2.5f}, {0.2f, 3, 5}, false, room);
            statics += 2;
            for (int k = 0; k < 21 && statics < kStatics; ++k, ++statics) {
                float fx = x0 + 0.6f + 0.8f * static_cast<float>(k % 5);
                float fz = z0 + 0.6f + 0.9f * static_cast<float>(k / 5);
                float h = 0.1f + 0.05f * static_cast<float>(k % 7);
                box(world, "Clutter", {fx, h / 2, fz}, {0.3f, h, 0.3f}, false, room);
            }
        }
    for (int i = statics; i < kStatics; ++i) box(world, "Shelf", {-19.5f, 2.5f + 0.01f * i, -19.5f}, {0.4f, 0.01f, 0.4f});

    for (int i = 0; i < kBodies; ++i) {
        float x = -18 + 5.0f * static_cast<float>(i % 8), z = -17.5f + 5.0f * static_cast<float>(i / 8);
        box(world, "Crate", {x, 0.2f, z}, {0.4f, 0.4f, 0.4f})->addComponent<engine::Rigidbody>();
    }
    for (int i = 0; i < kTriggers; ++i) {
        float x = -19 + 5.0f * static_cast<float>(i % 8), z = -19 + 5.0f * static_cast<float>((i / 8) % 8);
        box(world, "Zone", {x + 1.5f, 1, z + 1.5f}, {3, 2, 3}, true);
    }

    engine::Object* player = world.createObject("Player");
    player->layer = 8;
    player->setPosition({2.5f, 0, 2.5f});
    auto* cc = player->addComponent<engine::CharacterController>();
    cc->setRadius(0.4f);
    cc->setHeight(1.8f);
    cc->setCenter({0, 0.9f, 0});

    // Let the bodies settle and sleep, as they do in the house.
    for (int i = 0; i < 200; ++i) physics.fixedStep(world, kStep);

    float angle = 0, fall = 0;
    for (auto _ : state) {
        // The player walks a circle at 2.5 m/s with gravity, as in fixedUpdate.
        angle += 0.01f;
        if (cc->isGrounded()) fall = -1;
        fall -= 9.81f * kStep;
        cc->move({std::cos(angle) * 2.5f * kStep, fall * kStep, std::sin(angle) * 2.5f * kStep});
        physics.fixedStep(world, kStep);
    }

    auto stats = physics.stats();
    state.counters["colliders"] = stats.colliders;
    state.counters["bodies"] = stats.rigidbodies;
    state.counters["awake"] = stats.awakeBodies;
    state.counters["touching"] = stats.touchingPairs;
}
BENCHMARK(BM_PhysicsStepHouse)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
