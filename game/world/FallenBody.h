#pragma once
#include "engine/core/Behaviour.h"

/// Pushes the enemy's fallen body away from the player once, harder the
/// farther he stands: (own position - player position) x 500.
class adForceToBody : public engine::Behaviour {
public:
    engine::ObjectRef player;  ///< "Player", found at start even while he is switched off

    const char* typeName() const override { return "adForceToBody"; }
    void describe(engine::Fields& f) override { f("player", player); }
    void created() override;
};

/// Swaps one fallen body for a copy of another 5 s after it appeared.
class spawnRagdoll : public engine::Behaviour {
public:
    engine::TemplateRef vexmorRagdoll;

    const char* typeName() const override { return "spawnRagdoll"; }
    void describe(engine::Fields& f) override { f("vexmorRagdoll", vexmorRagdoll); }
    void created() override { startRoutine(swap()); }

private:
    engine::Routine swap();
};
