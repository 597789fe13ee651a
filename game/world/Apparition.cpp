/*
 * A timed routine sets the fade direction while the per-frame update applies it to two renderers,
 * the two working together through the flags QuennithAppear and fadeUpDown. A separate trigger
 * volume can end the show early by switching the apparition off.
 */
#include "game/world/Apparition.h"

#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "game/frame/Switch.h"
#include "game/frame/Tags.h"

namespace {
constexpr float kAlphaRate = 0.01f;  // per second and unit of fadeSpeed

void addAlpha(const engine::ObjectRef& o, float delta) {
    if (auto* r = engine::componentOn<engine::Renderer>(o)) r->material.color.a += delta;
}
}  // namespace

void quennithAppear::describe(engine::Fields& f) {
    f("QuennithAppear", QuennithAppear);
    f("fadeUpDown", fadeUpDown);
    f("fadeSpeed", fadeSpeed);
    f("quennithTexture", quennithTexture);
    f("quennithHairTexture", quennithHairTexture);
    f("particleSys", particleSys);
}

void quennithAppear::onEnable() {
    startRoutine(appear());
}

void quennithAppear::update() {
    if (!QuennithAppear) return;
    // With fadeSpeed 20 the alpha moves by 0.2 per second, so a 5 s fade covers the whole way from
    // 0 to 1.
    const float step = kAlphaRate * fadeSpeed * world().time().deltaTime;
    const float delta = fadeUpDown ? -step : step;
    addAlpha(quennithTexture, delta);
    addAlpha(quennithHairTexture, delta);
}

// Fades in until 5 s, out until 9 s, in until 14 s and out from then on. The first fade relies on
// fadeUpDown still being false. The mist ends at 17 s, the object at 21 s.
engine::Routine quennithAppear::appear() {
    QuennithAppear = true;
    co_await engine::seconds(5);
    fadeUpDown = true;
    co_await engine::seconds(4);
    fadeUpDown = false;
    co_await engine::seconds(5);
    fadeUpDown = true;
    co_await engine::seconds(3);
    if (auto* mist = engine::componentOn<engine::ParticleEmitter>(particleSys)) {
        mist->emitting = false;
        mist->clear();
    }
    co_await engine::seconds(4);
    world().destroy(&object());
}

void deactivateQuennith::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    setActive(quennith, false);
    world().destroy(&object());
}
