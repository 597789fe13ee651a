#pragma once
#include "engine/core/Behaviour.h"

/// What the in-game options button and its close button switch: the menu
/// one way, the controls the other. Both are ended-touch buttons whose
/// click (backgroundSound on soundHolder) plays after the action. The
/// house's action buttons are hidden with the controls, so nothing of the
/// house acts while it is paused.
class InGameOptionsSwitch : public engine::Behaviour {
public:
    engine::ObjectRef optionMenu, optionButton, joystick, crouchButton, bedButtons, actionButtons;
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

/// The second pause pair, without a click: the menu against the stick, its
/// ring, the map and sword buttons, the paper notes and the piano.
class PauseSixControls : public engine::Behaviour {
public:
    engine::ObjectRef optionMenu, joystick, joystickRing, mapButton, swordButton, allapapperslappar, pianoCollider;
    void describe(engine::Fields& f) override;

protected:
    void poll(bool menuOpen);
};

class PressOptionButton : public PauseSixControls {
public:
    const char* typeName() const override { return "PressOptionButton"; }
    void update() override { poll(true); }
};

class CloseOptionButton : public PauseSixControls {
public:
    const char* typeName() const override { return "CloseOptionButton"; }
    void update() override { poll(false); }
};
