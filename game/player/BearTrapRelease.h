#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Graphic.h"

/// On the player's view: looking at the trap that holds him shows the
/// remove button, and holding it fills the bar until the trap comes off.
class seeBearTrap : public engine::Behaviour {
public:
    int layerMask = 256;                        ///< inverted at start-up: the ray sees past the player's own layer 8
    engine::Ref<engine::ScreenPicture> button;  ///< the remove button, shown by enabling it
    engine::Ref<engine::FillBar> removeBar;
    engine::ObjectRef SeeRay;  ///< origin and direction of the look
    bool destroyTrap = false;  ///< the remove button is held
    bool playerTaken = false;  ///< she has him: nothing here moves
    engine::ObjectRef player;
    engine::ObjectRef joystick, crawlButton, allBedButtons;
    std::string removeBeartrapSound;

    const char* typeName() const override { return "seeBearTrap"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

private:
    void fillBar(engine::Object& trap);
    void freePlayer(engine::Object& trap);
    void hideButton();
};

/// The remove button: a still finger on it holds, and the bar drains while
/// no finger holds it.
class removeBeartrap : public engine::Behaviour {
public:
    engine::Ref<engine::FillBar> removeBar;
    bool PressButton = false;     ///< a finger rests on the button
    engine::ObjectRef rayHolder;  ///< carries seeBearTrap
    bool seeTrap = false;         ///< he looks at the trap that holds him
    bool playerTaken = false;

    const char* typeName() const override { return "removeBeartrap"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

    /// She has him, or has let go: the button and the look ray stop or go on.
    void setPlayerTaken(bool taken);
};
