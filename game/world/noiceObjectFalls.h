#pragma once
#include "game/world/NoiseSource.h"

/// A small thing switched on to lure the enemy (the security camera's noise
/// makers): it drops onto the floor or the gravel, the enemy hears it
/// (marker protocol B), and it goes away 5 s later. Its crash is its own
/// audio source playing when it is switched on.
class noiceObjectFalls : public FallingNoiseSource {
public:
    const char* typeName() const override { return "noiceObjectFalls"; }
    void onTriggerEnter(engine::Collider& other) override;
};
