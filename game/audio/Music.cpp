/*
 * Controls the AudioSource that sits on the same object as each component. fadeMusic,
 * fadeUpDownTeddyMusic and fadecrickers work in update, from flags; stopMusik and PlayMusic act
 * when created and when one of their methods is called. The source is looked up again at each use,
 * and without one no sound is started.
 */
#include "game/audio/Music.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"

namespace {
engine::AudioSource* sourceOf(const engine::Behaviour& b) { return b.object().getComponent<engine::AudioSource>(); }
}  // namespace

void fadeMusic::update() {
    auto* source = sourceOf(*this);
    // musicOn remembers the last state acted on, so play and stop run once per change of playMusic
    // and not in every frame.
    if (playMusic && !musicOn) {
        musicOn = true;
        if (source) source->play();
    } else if (!playMusic && musicOn) {
        musicOn = false;
        if (source) source->stop();
    }
}

void fadeUpDownTeddyMusic::describe(engine::Fields& f) {
    f("playerCaught", playerCaught);
    f("startFade", startFade);
    f("musicOn", musicOn);
    f("startMusic", startMusic);
    f("stopMusic", stopMusic);
    f("volume", volume);
}

void fadeUpDownTeddyMusic::update() {
    auto* source = sourceOf(*this);
    if (!source) return;
    float dt = world().time().deltaTime;
    // With startFade up and the rise finished, only this slow fall works, and 0.7 takes 14 seconds
    // to reach silence. With startFade down, the 0.1 below is added, which makes 0.15 per second.
    if (playerCaught) {
        source->setVolume(source->volume - 0.05f * dt);
        if (source->volume <= 0) {
            startFade = false;
            source->setVolume(0);
            source->stop();
            playerCaught = false;
        }
    }
    if (startFade) {
        // musicOn latches at 0.7 and is not cleared here, which is what limits the rise to one;
        // from 0 it takes 3.5 seconds.
        if (!musicOn) {
            source->setVolume(source->volume + 0.2f * dt);
            if (source->volume >= 0.7f) {
                musicOn = true;
                source->setVolume(0.7f);
            }
        }
        if (!startMusic) {
            startMusic = true;
            source->play();
        }
    } else {
        source->setVolume(source->volume - 0.1f * dt);
        if (source->volume <= 0) {
            source->setVolume(0);
            source->stop();
        }
    }
    volume = source->volume;
}

void stopMusik::created() {
    auto* source = sourceOf(*this);
    if (!source) return;
    // The stored value runs opposite to musicOnOff: turnOn writes 0 and turnOff writes 1.
    if (world().settings().getInt("musikOnOff") == 0)
        source->play();
    else
        source->stop();
}

void stopMusik::turnOn() {
    musicOnOff = true;
    world().settings().setInt("musikOnOff", 0);
    if (auto* source = sourceOf(*this)) source->play();
}

void stopMusik::turnOff() {
    musicOnOff = false;
    world().settings().setInt("musikOnOff", 1);
    if (auto* source = sourceOf(*this)) source->stop();
}

void PlayMusic::describe(engine::Fields& f) {
    f("screenSound", screenSound);
    f("volume", volume);
    f("fading", fading);
    f.method("fadeUp", [this] { fadeUp(); });
    f.method("fadeDown", [this] { fadeDown(); });
    f.method("stopAudio", [this] { stopAudio(); });
}

void PlayMusic::created() {
    if (auto* source = sourceOf(*this)) source->play();
}

void PlayMusic::fadeUp() {
    // A call is one step and not a whole fade: at 60 frames per second it adds about 0.0033.
    if (auto* source = sourceOf(*this)) source->setVolume(source->volume + 0.2f * world().time().deltaTime);
}

void PlayMusic::fadeDown() {
    if (auto* source = sourceOf(*this)) source->setVolume(source->volume - 0.2f * world().time().deltaTime);
}

void PlayMusic::stopAudio() {
    if (auto* source = sourceOf(*this)) source->stop();
}

void fadecrickers::created() { startRoutine(startAfterSevenSeconds()); }

engine::Routine fadecrickers::startAfterSevenSeconds() {
    co_await engine::seconds(7);
    // The routine only raises the flag; update does the rise from the next time it runs.
    startFade = true;
}

void fadecrickers::update() {
    if (!startFade) return;
    if (auto* source = sourceOf(*this)) {
        source->setVolume(source->volume + 0.2f * world().time().deltaTime);
        volume = source->volume;
    }
}
