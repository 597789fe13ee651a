#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// An ambience loop that fades between silence and a quiet 0.1 when the
/// player moves between areas.
class backgroundSound : public engine::Behaviour {
public:
    bool fadeUp = false, fadeDown = false;
    std::string knappLjud;  ///< click of the in-game option buttons

    const char* typeName() const override { return "backgroundSound"; }
    void describe(engine::Fields& f) override {
        f("fadeUp", fadeUp);
        f("fadeDown", fadeDown);
        f("knappLjud", knappLjud);
        f.method("buttonClick", [this] { buttonClick(); });
    }
    void update() override;
    void buttonClick();
};
