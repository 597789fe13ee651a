/*
 * Fades over roughly 1 / speed seconds, so speed 2 takes about half a second. A missing picture is
 * skipped while t runs on.
 */
#include "game/frame/Fade.h"

#include "engine/core/World.h"

engine::Routine fadeAlpha(engine::World& world, engine::Ref<engine::Graphic> target, float from, float to, float speed) {
    float t = 0;
    while (t < 1) {
        if (auto* g = target.get()) g->color.a = from + (to - from) * t;
        co_await engine::nextFrame();
        t += world.time().deltaTime * speed;
    }
}
