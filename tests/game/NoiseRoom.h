#pragma once
#include <string>

#include "game/enemy/EnemyAIVexmor.h"
#include "tests/game/FixtureScene.h"

// A floor, a patch of gravel, a bench, a lawn and a catch volume far below,
// with the enemy's brain (switched off) and a player capsule: the smallest
// world the noise sources work in.
struct NoiseRoom : FixtureScene {
    NoiseRoom() : FixtureScene("NoiseRoom") {}

    EnemyAIVexmor& brain() const { return *object("VexmorParent").getComponent<EnemyAIVexmor>(); }
    /// A copy of the marker template, renamed as a test needs it.
    engine::Object& marker(const std::string& name, engine::Vec3 at = {}) {
        engine::Object* m = world.instantiate({"TempNavObjects"}, at, {});
        m->name = name;
        return *m;
    }
};
