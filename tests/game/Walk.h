#pragma once
#include <algorithm>
#include <functional>

#include "engine/core/World.h"

// Moves an object to a point over twenty physics steps, as an agent or the
// player's capsule would carry it, so trigger volumes see it cross their edges.
inline void walk(engine::World& world, engine::Object& who, engine::Vec3 to,
                 const std::function<void()>& afterStep = [] {}) {
    constexpr float kStep = 0.02f;
    constexpr int kSteps = 20;
    const engine::Vec3 from = who.position();
    for (int i = 1; i <= kSteps + 1; ++i) {
        who.setPosition(from + (to - from) * (static_cast<float>(std::min(i, kSteps)) / kSteps));
        world.frame(kStep);
        afterStep();
    }
}
