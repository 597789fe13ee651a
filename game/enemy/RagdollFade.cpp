/*
 * Takes a fallen body out of the world in two stages joined by the ragdollFade flag. A routine
 * started at creation waits and then raises the flag; update does nothing until it is up, and a
 * deadly player fall can raise it sooner. From then on each frame counts timerCount down while the
 * body fades, and the frame that takes it below zero hands over to the restart component and
 * destroys the object.
 */
#include "game/enemy/RagdollFade.h"

#include "engine/core/World.h"
#include "game/days/vexmorRestart.h"
#include "game/frame/Difficulty.h"

namespace {
constexpr float kExtremeLieTime = 15;
// At 0.2 a second a part that starts fully opaque reaches zero alpha after 5 s, which matches the
// default timerCount; changing one calls for changing the other.
constexpr float kAlphaPerSecond = 0.2f;

void fadeBy(const engine::ObjectRef& part, float alpha) {
    if (auto* r = engine::componentOn<engine::Renderer>(part)) r->material.color.a -= alpha;
}
}  // namespace

void RagdollFade::describe(engine::Fields& f) {
    f("gameController", gameController); f("ragdollFade", ragdollFade); f("shader1", shader1);
    f("shader2", shader2); f("rend", rend); f("ragdollTexture", ragdollTexture); f("leg1Texture", leg1Texture);
    f("leg2Texture", leg2Texture); f("Hair", Hair); f("Eyes", Eyes); f("Tand", Tand); f("Bat", Bat);
    f("fadeStartTime", fadeStartTime); f("timerCount", timerCount);
}

void RagdollFade::created() {
    if (engine::Object* controller = world().find("GameController")) gameController = controller->ref();
    shader2 = "Legacy Shaders/Transparent/VertexLit";
    startRoutine(waitThenFade());
}

engine::Routine RagdollFade::waitThenFade() {
    bool extreme = game::readDifficulty(world().settings()) == game::Difficulty::Extreme;
    co_await engine::seconds(extreme ? kExtremeLieTime : fadeStartTime);
    ragdollFade = true;
}

void RagdollFade::update() {
    // She is brought back at once after a deadly fall, so her body must go now too.
    auto* restart = engine::componentOn<vexmorRestart>(gameController);
    if (restart && restart->playerFallDead) ragdollFade = true;
    if (!ragdollFade) return;
    const float dt = world().time().deltaTime;
    timerCount -= dt;
    // These parts vanish in the first fading frame; only the body texture and the hair lose alpha
    // gradually.
    for (const engine::ObjectRef* part : {&Bat, &Eyes, &Tand, &leg1Texture, &leg2Texture})
        if (engine::Object* o = part->get()) o->setActive(false);
    if (auto* r = rend.get()) r->material.shader = shader2;
    fadeBy(ragdollTexture, kAlphaPerSecond * dt);
    fadeBy(Hair, kAlphaPerSecond * dt);
    if (timerCount < 0) {
        ragdollFade = false;
        if (restart) restart->startTimer = true;
        world().destroy(&object());
    }
}
