/*
 * Moves the volume of the AudioSource on its own object a little in each frame. fadeUp and
 * fadeDown only raise a flag; update then steps by 0.4 per second, clamps at the goal and drops
 * the flag. The slower opening rise runs on gameStart.
 */
#include "game/audio/FadeNightSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void FadeNightSound::describe(engine::Fields& f) {
    f("nightSound", nightSound);
    f("volume", volume);
    f("fading", fading);
    f("soundLow", soundLow);
    f("soundHigh", soundHigh);
    f("gameStart", gameStart);
    f.method("fadeUp", [this] { fadeUp(); });
    f.method("fadeDown", [this] { fadeDown(); });
    f.method("stopAudio", [this] { stopAudio(); });
}

void FadeNightSound::stopAudio() {
    if (auto* source = object().getComponent<engine::AudioSource>()) source->stop();
}

void FadeNightSound::update() {
    auto* source = object().getComponent<engine::AudioSource>();
    if (!source) return;
    float dt = world().time().deltaTime;
    if (soundHigh && source->volume < 0.4f) {
        source->setVolume(source->volume + 0.4f * dt);
        if (source->volume > 0.4f) {
            soundHigh = false;
            source->setVolume(0.4f);
        }
    }
    if (soundLow && source->volume <= 0.4f) {
        source->setVolume(source->volume - 0.4f * dt);
        if (source->volume < 0.15f) {
            soundLow = false;
            source->setVolume(0.15f);
        }
    }
    // A soundHigh raised at 0.4 stays up, as its branch needs a volume below that. Clearing it
    // here keeps it from pulling against a fall that has begun.
    if (soundLow) soundHigh = false;
    if (soundHigh) soundLow = false;
    if (gameStart) {
        source->setVolume(source->volume + 0.05f * dt);
        if (source->volume >= 0.4f) {
            gameStart = false;
            source->setVolume(0.4f);
        }
    }
    volume = source->volume;
}
