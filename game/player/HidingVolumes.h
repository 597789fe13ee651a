#pragma once
#include "engine/core/Behaviour.h"

/// Trigger volumes in which the player counts as hidden from the enemy: the
/// hole also tells her he is in it; the spot at the prison cell only hides.
class HidingVolume : public engine::Behaviour {
public:
    engine::ObjectRef vexmor;  ///< carries EnemyAIVexmor

    void describe(engine::Fields& f) override { f("vexmor", vexmor); }
    void onTriggerEnter(engine::Collider& other) override { mark(other, true); }
    void onTriggerExit(engine::Collider& other) override { mark(other, false); }

protected:
    explicit HidingVolume(bool hole) : m_hole(hole) {}

private:
    void mark(const engine::Collider& other, bool inside) const;
    bool m_hole;
};

class hideTrigger : public HidingVolume {
public:
    hideTrigger() : HidingVolume(true) {}
    const char* typeName() const override { return "hideTrigger"; }
};

class closePrisonDoorSimple : public HidingVolume {
public:
    closePrisonDoorSimple() : HidingVolume(false) {}
    const char* typeName() const override { return "closePrisonDoorSimple"; }
};
