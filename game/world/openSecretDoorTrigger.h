#pragma once
#include "engine/core/Behaviour.h"

/// A volume by the secret door, switched on by its button: the first time
/// the player walks in, the door swings fully open and the volume goes.
class openSecretDoorTrigger : public engine::Behaviour {
public:
    engine::ObjectRef door, doorljud, doorTrigger;

    const char* typeName() const override { return "openSecretDoorTrigger"; }
    void describe(engine::Fields& f) override {
        f("door", door);
        f("doorljud", doorljud);
        f("doorTrigger", doorTrigger);
    }
    void onTriggerEnter(engine::Collider& other) override;
};
