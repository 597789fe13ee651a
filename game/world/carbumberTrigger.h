#pragma once
#include "engine/core/Behaviour.h"

/// The car's bumper drops off when the player walks up to it and is gone 30 s later.
class carbumberTrigger : public engine::Behaviour {
public:
    const char* typeName() const override { return "carbumberTrigger"; }
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine removeLater();
};
