/*
 * Fades the AudioSource on its object towards 0.1 or 0 at 0.3 per second, so a full fade takes
 * about a third of a second. Others raise fadeUp or fadeDown; update does the steps, clamps at the
 * goal and drops the flag.
 */
#include "game/audio/backgroundSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void backgroundSound::update() {
    auto* source = object().getComponent<engine::AudioSource>();
    if (!source) return;
    float dt = world().time().deltaTime;
    if (fadeUp) {
        source->setVolume(source->volume + 0.3f * dt);
        if (source->volume > 0.1f) {
            fadeUp = false;
            source->setVolume(0.1f);
        }
    }
    if (fadeDown) {
        source->setVolume(source->volume - 0.3f * dt);
        if (source->volume <= 0) {
            fadeDown = false;
            source->setVolume(0);
        }
    }
    // Asked for both at once, it fades up.
    if (fadeUp) fadeDown = false;
    if (fadeDown) fadeUp = false;
}

void backgroundSound::buttonClick() {
    if (auto* source = object().getComponent<engine::AudioSource>()) source->playOneShot(knappLjud);
}
