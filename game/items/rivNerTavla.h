#pragma once
#include "engine/core/Behaviour.h"

/// A picture on the wall that an arrow or the player knocks down.
class rivNerTavla : public engine::Behaviour {
public:
    const char* typeName() const override { return "rivNerTavla"; }
    void onTriggerEnter(engine::Collider& other) override;
};
