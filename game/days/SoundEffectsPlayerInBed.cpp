/*
 * Puts the startText clip on the object's audio source and plays it; without a source nothing
 * happens.
 */
#include "game/days/SoundEffectsPlayerInBed.h"

#include "engine/audio/AudioSource.h"

void SoundEffectsPlayerInBed::startTextSound() {
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->clip = startText;
        source->play();
    }
}
