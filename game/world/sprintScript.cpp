/*
 * Polls the animation once per update and, when it finds it playing, starts a single coroutine
 * that hands the bar to physics and destroys it six seconds after the start.
 */
#include "game/world/sprintScript.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

void sprintScript::update() {
    auto* anim = object().getComponent<engine::Animation>();
    // sprintGone is a latch: the animation plays for many frames, but the routine starts once.
    if (sprintGone || !anim || !anim->isPlaying("sprintAnim")) return;
    sprintGone = true;
    startRoutine(fall());
}

engine::Routine sprintScript::fall() {
    co_await engine::seconds(1);
    if (auto* body = object().getComponent<engine::Rigidbody>()) body->isKinematic = false;
    if (sparcle1) sparcle1->setActive(false);
    co_await engine::seconds(5);
    world().destroy(&object());
}
