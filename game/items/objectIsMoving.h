#pragma once
#include "engine/core/Behaviour.h"

/// A thing lying in a drawer: once the drawer touches its trigger volume it
/// rides along with the drawer.
class objectIsMoving : public engine::Behaviour {
public:
    const char* typeName() const override { return "objectIsMoving"; }
    void onTriggerEnter(engine::Collider& other) override;
};
