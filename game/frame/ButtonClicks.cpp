/*
 * Plays interface clicks, either at a point in the world or through the object's own audio source,
 * which stays silent if there is none. The menu variant also resets time scale and listener state,
 * which belong to the world rather than to this object.
 */
#include "game/frame/ButtonClicks.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

void ButtonClicks::clickButton() { world().audio().playAtPoint(buttonclick, object().position(), 1); }

void ButtonClicks::beartrap() { world().audio().playAtPoint(bearTrap, object().position(), 1); }

void soundEffectsMenu::created() {
    world().time().timeScale = 1;
    world().audio().listenerPaused = false;
    world().audio().listenerVolume = 1;
}

void soundEffectsMenu::buttonClick() {
    if (auto* source = object().getComponent<engine::AudioSource>()) source->playOneShot(knappLjud);
}
