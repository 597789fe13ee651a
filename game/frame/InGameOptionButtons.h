#pragma once
#include "engine/core/Behaviour.h"

/// What the in-game options button and its close button switch: the menu
/// one way, the controls the other. Both are ended-touch buttons whose
/// click (backgroundSound on soundHolder) plays after the action.
class InGameOptionsSwitch : public engine::Behaviour {
public:
    engine::ObjectRef optionMenu, optionButton, joystick, crouchButton, bedButtons;
    engine::ObjectRef soundHolder;

    void describe(engine::Fields& f) override;

protected:
    /// Runs the switch once per touch that ended on the button.
    void pollAndSwitch(bool menuOpen);
};

/// Pauses the house and opens the options menu.
class clickOptionButtonIG : public InGameOptionsSwitch {
public:
    const char* typeName() const override { return "clickOptionButtonIG"; }
    void update() override { pollAndSwitch(true); }
};

/// Closes the options menu, resumes the house and keeps the sensitivity.
class closeOptionMenuIG : public InGameOptionsSwitch {
public:
    const char* typeName() const override { return "closeOptionMenuIG"; }
    void update() override { pollAndSwitch(false); }
};
