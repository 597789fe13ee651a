/*
 * Both texture offsets are derived from the world clock alone, so nothing is carried from frame to
 * frame.
 */
#include "game/world/WaterMovement.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace {
// Runs 0 .. 1 .. 0 with period 2 as t grows.
float pingPong(float t) {
    const float m = std::fmod(t, 2.0f);
    return m <= 1 ? m : 2 - m;
}

void setOffset(const engine::ObjectRef& o, float x, float y) {
    if (auto* r = engine::componentOn<engine::Renderer>(o)) r->material.textureOffset = {x, y, 0};
}
}  // namespace

void WaterMovement::update() {
    const float t = static_cast<float>(world().time().time);
    // One sway takes 10 s: t = 5 gives pingPong(1) = 1 and an offset of 0.05, t = 7.5 gives 0.5
    // and 0.025.
    const float sway = pingPong(0.2f * t) * 0.05f;
    setOffset(waterSurface, sway, sway);
    setOffset(pipeWater, std::fmod(0.2f * t, 1.0f), std::fmod(1.3f * t, 1.0f));
}
