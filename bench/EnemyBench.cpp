#include <benchmark/benchmark.h>

#include <filesystem>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/SettingsStore.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/EnemyEye.h"
#include "game/registerComponents.h"

namespace {

// One physics step of the enemy in the house after the first morning: her
// brain, her eyes' line of sight and the crowd step that moves her agent.
// Argument 0: she patrols; 1: she chases the player across the yard.
void BM_EnemyStepInTheHouse(benchmark::State& state) {
    engine::Runtime::Options opts;
    opts.registerComponents = game::registerComponents;
    engine::Runtime rt(engine::SettingsStore::inMemory(), std::move(opts));
    engine::World& world = rt.world();
    world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes");
    world.loadSceneNow("Scene");
    world.run(20.0);
    engine::Object* enemy = world.find("VexmorParent");
    auto* brain = enemy->getComponent<EnemyAIVexmor>();
    auto* eye = world.findAny("VexmorParent/VexmorEyes")->getComponent<EnemyEye>();
    auto* nav = world.system<engine::NavMeshSystem>();
    engine::Object* player = world.find("Player");
    const bool chase = state.range(0) == 1;
    if (chase) {
        enemy->setPosition({0, 0, 14});
        enemy->setEulerAngles({0, 90, 0});
        player->setPosition({15, 0.05f, 14});
    } else {
        player->setActive(false);  // out of her way: she only patrols
    }
    world.run(0.1);  // the physics world picks up the new places

    long long steps = 0, chasingSteps = 0;
    const engine::Vec3 chaseStart = enemy->position();
    for (auto _ : state) {
        // Keep the chase going: back to the start before she reaches him.
        if (chase && engine::distance(enemy->position(), player->position()) < 6) enemy->setPosition(chaseStart);
        eye->update();
        brain->fixedUpdate();
        nav->fixedStep(world, 0.02f);
        ++steps;
        chasingSteps += brain->vexmorIsFollow ? 1 : 0;
    }
    state.counters["chasingShare"] = steps ? static_cast<double>(chasingSteps) / static_cast<double>(steps) : 0.0;
}
BENCHMARK(BM_EnemyStepInTheHouse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
