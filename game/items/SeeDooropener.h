#pragma once
#include "engine/core/Behaviour.h"

/// Shows a button while the player looks at something tagged "dooropener".
class SeeDooropener : public engine::Behaviour {
public:
    engine::ObjectRef yellowRay1;     ///< origin and direction of the look
    engine::ObjectRef hitDoorButton;  ///< the button it shows
    float rayLength = 4;              ///< metres

    const char* typeName() const override { return "SeeDooropener"; }
    void describe(engine::Fields& f) override {
        f("yellowRay1", yellowRay1);
        f("hitDoorButton", hitDoorButton);
        f("rayLength", rayLength);
    }
    void update() override;
};
