/*
 * Drives the wind's volume from two flags: soundPlaying chooses between rising and falling, and
 * fadingSound ends the rise at full volume. The clip is not stopped after landing, just faded to
 * zero.
 */
#include "game/player/playerFallingSound.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace {
constexpr float kFadeOut = 2;    // volume per second: silent half a second after landing
constexpr float kFadeIn = 2.2f;  // full in under half a second
}  // namespace

void playerFallingSound::describe(engine::Fields& f) {
    f("fallWindSound", fallWindSound);
    f("soundPlaying", soundPlaying);
    f("fadingSound", fadingSound);
    f.method("playerFalling", [this] { playerFalling(); });
    f.method("playerFallingNot", [this] { playerFallingNot(); });
}

void playerFallingSound::playerFalling() {
    // Repeated calls during one fall would otherwise restart the clip.
    if (soundPlaying) return;
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->clip = fallWindSound;
        source->play();
    }
    soundPlaying = fadingSound = true;
}

void playerFallingSound::update() {
    auto* source = object().getComponent<engine::AudioSource>();
    if (!source) return;
    const float dt = world().time().deltaTime;
    // Tested first, so landing halfway through the fade-in turns the volume down at once, even
    // with fadingSound still set.
    if (!soundPlaying) {
        source->setVolume(std::max(0.0f, source->volume - kFadeOut * dt));
    } else if (fadingSound) {
        source->setVolume(std::min(1.0f, source->volume + kFadeIn * dt));
        if (source->volume >= 1) fadingSound = false;
    }
}
