#pragma once
#include "engine/core/Behaviour.h"

/// Lets the player's capsule shove loose things out of his way.
class pushRigidbody : public engine::Behaviour {
public:
    float pushPower = 2;

    const char* typeName() const override { return "pushRigidbody"; }
    void describe(engine::Fields& f) override { f("pushPower", pushPower); }
    void onControllerColliderHit(const engine::ControllerHit& hit) override;
};
