#include "game/frame/InGameOptionButtons.h"

#include "engine/core/World.h"
#include "game/audio/backgroundSound.h"
#include "game/frame/TouchButton.h"
#include "game/frame/saveSensitivityData.h"

void InGameOptionsSwitch::describe(engine::Fields& f) {
    f("optionMenu", optionMenu);
    f("optionButton", optionButton);
    f("joystick", joystick);
    f("crouchButton", crouchButton);
    f("bedButtons", bedButtons);
    f("soundHolder", soundHolder);
}

void InGameOptionsSwitch::pollAndSwitch(bool menuOpen) {
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Ended); n > 0; --n) {
        world().time().timeScale = menuOpen ? 0.0f : 1.0f;
        if (optionMenu) optionMenu->setActive(menuOpen);
        for (const engine::ObjectRef* o : {&optionButton, &joystick, &crouchButton, &bedButtons})
            if (*o) (*o)->setActive(!menuOpen);
        if (!menuOpen) saveSensitivityData::store(world().settings());
        if (auto* sound = engine::componentOn<backgroundSound>(soundHolder)) sound->buttonClick();
    }
}
