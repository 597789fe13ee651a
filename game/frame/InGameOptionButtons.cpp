/*
 * Turns touches that end on a button into opening or closing a pause menu. The button classes poll
 * every frame with a fixed direction, and each base hands pauseMenu the same list of controls for
 * both directions. The order in that list matters, because pauseMenu matches the remembered on/off
 * states to the controls by position.
 */
#include "game/frame/InGameOptionButtons.h"

#include "engine/core/World.h"
#include "game/audio/backgroundSound.h"
#include "game/frame/PauseMenu.h"
#include "game/frame/TouchButton.h"
#include "game/frame/saveSensitivityData.h"

void InGameOptionsSwitch::describe(engine::Fields& f) {
    f("optionMenu", optionMenu);
    f("optionButton", optionButton);
    f("joystick", joystick);
    f("crouchButton", crouchButton);
    f("bedButtons", bedButtons);
    f("actionButtons", actionButtons);
    f("soundHolder", soundHolder);
}

void InGameOptionsSwitch::pollAndSwitch(bool menuOpen) {
    // Two fingers lifting together while opening run the switch twice; the second open finds the
    // menu active and keeps the states remembered by the first.
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Ended); n > 0; --n) {
        const pauseMenu::Controls controls{&optionButton, &joystick, &crouchButton, &bedButtons, &actionButtons};
        if (menuOpen) {
            pauseMenu::open(world(), optionMenu, controls);
        } else {
            pauseMenu::close(world(), optionMenu, controls);
            saveSensitivityData::store(world().settings());
        }
        if (auto* sound = engine::componentOn<backgroundSound>(soundHolder)) sound->buttonClick();
    }
}

void PauseSixControls::describe(engine::Fields& f) {
    f("optionMenu", optionMenu);
    f("joystick", joystick);
    f("joystickRing", joystickRing);
    f("mapButton", mapButton);
    f("swordButton", swordButton);
    f("allapapperslappar", allapapperslappar);
    f("pianoCollider", pianoCollider);
}

void PauseSixControls::poll(bool menuOpen) {
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Ended); n > 0; --n) {
        // Opening and closing share this one list, so a control added here is both hidden and
        // restored.
        const pauseMenu::Controls controls{&joystick,    &joystickRing,      &mapButton,
                                           &swordButton, &allapapperslappar, &pianoCollider};
        if (menuOpen)
            pauseMenu::open(world(), optionMenu, controls);
        else
            pauseMenu::close(world(), optionMenu, controls);
    }
}
