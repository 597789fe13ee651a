/*
 * Shows two independent overlays that share the same pair of helpers: show() raises the flag,
 * switches the holder on and sets the alpha, and fade() lowers it each frame until the overlay is
 * switched off.
 */
#include "game/player/playerInBeartrap.h"

#include "engine/core/World.h"
#include "game/frame/Switch.h"

namespace {
// Alpha runs from 0.5 down to 0.02, a drop of 0.48: 0.48 / 0.02 is 24 s, and 0.48 / 0.08 is 6 s.
constexpr float kStuckFade = 0.02f;  // alpha per second: the trap's overlay lasts 24 s
constexpr float kHitFade = 0.08f;    // the blow's lasts 6 s
constexpr float kGone = 0.02f;

void show(bool& on, const engine::ObjectRef& holder, const engine::Ref<engine::ScreenPicture>& picture) {
    on = true;
    setActive(holder, true);
    // Half alpha is the starting point, and another hit during the fade goes back to it.
    if (picture) picture->color.a = 0.5f;
}

void fade(bool& on, const engine::ObjectRef& holder, const engine::Ref<engine::ScreenPicture>& picture, float rate,
          float dt) {
    // Without a picture there is no alpha to count down, so the flag and holder stay on.
    if (!on || !picture) return;
    picture->color.a -= rate * dt;
    if (picture->color.a >= kGone) return;
    on = false;
    setActive(holder, false);
}
}  // namespace

void playerInBeartrap::describe(engine::Fields& f) {
    f("bloodScreen", bloodScreen);
    f("bloodScreenHit", bloodScreenHit);
    f("bloodScreenTexture", bloodScreenTexture);
    f("bloodScreenHitTexture", bloodScreenHitTexture);
    f("bloodON", bloodON);
    f("bloodHitON", bloodHitON);
    f.method("playerStuck", [this] { playerStuck(); });
    f.method("playerHit", [this] { playerHit(); });
}

void playerInBeartrap::playerStuck() {
    show(bloodON, bloodScreenTexture, bloodScreen);
}
void playerInBeartrap::playerHit() {
    show(bloodHitON, bloodScreenHitTexture, bloodScreenHit);
}

void playerInBeartrap::update() {
    const float dt = world().time().deltaTime;
    fade(bloodON, bloodScreenTexture, bloodScreen, kStuckFade, dt);
    fade(bloodHitON, bloodScreenHitTexture, bloodScreenHit, kHitFade, dt);
}
