#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Click sounds played as one-offs at this object's position.
class ButtonClicks : public engine::Behaviour {
public:
    std::string buttonclick;  ///< clip
    std::string bearTrap;     ///< clip

    const char* typeName() const override { return "ButtonClicks"; }
    void describe(engine::Fields& f) override {
        f("buttonclick", buttonclick);
        f("bearTrap", bearTrap);
        f.method("clickButton", [this] { clickButton(); });
        f.method("beartrap", [this] { beartrap(); });
    }
    void clickButton();
    void beartrap();
};

/// The menu's click, through this object's audio source, over anything playing.
class soundEffectsMenu : public engine::Behaviour {
public:
    std::string knappLjud;  ///< clip

    const char* typeName() const override { return "soundEffectsMenu"; }
    void describe(engine::Fields& f) override {
        f("knappLjud", knappLjud);
        f.method("buttonClick", [this] { buttonClick(); });
    }
    /// A menu always starts running and audible, whatever paused the game before.
    void created() override;
    void buttonClick();
};
