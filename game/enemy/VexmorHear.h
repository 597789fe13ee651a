#pragma once
#include <string>

#include "game/world/NoiseSource.h"

/// A creaking floor area: each time the player steps into it, crouching or
/// not, the enemy hears him (marker protocol C). The search timer is left
/// alone.
class VexmorHear : public NoiseSource {
public:
    std::string PlayerLjud;  ///< the creak

    const char* typeName() const override { return "VexmorHear"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};
