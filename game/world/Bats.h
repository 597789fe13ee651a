#pragma once
#include "engine/core/Behaviour.h"

/// A volume that lets the bat swarm out once, when something of its tag
/// walks or falls in, and then goes.
class batsTrigger : public engine::Behaviour {
public:
    engine::ObjectRef bats;           ///< the swarm, switched on
    engine::ObjectRef triggerHolder;  ///< removed after use

    void describe(engine::Fields& f) override {
        f("bats", bats);
        f("triggerHolder", triggerHolder);
    }
    void onTriggerEnter(engine::Collider& other) override;

protected:
    virtual const char* startedBy() const = 0;
};

/// The swarm flies when the player walks in.
class resetFloorTrigger : public batsTrigger {
public:
    const char* typeName() const override { return "resetFloorTrigger"; }

protected:
    const char* startedBy() const override { return "Player"; }
};

/// The swarm flies when something tagged "floor" falls in.
class TriggerBats : public batsTrigger {
public:
    const char* typeName() const override { return "TriggerBats"; }

protected:
    const char* startedBy() const override { return "floor"; }
};

/// Lets the swarm show for 2 s each time it is switched on.
class destroyBats : public engine::Behaviour {
public:
    engine::ObjectRef bats;
    float timer = 2;  ///< seconds left while the swarm shows

    const char* typeName() const override { return "destroyBats"; }
    void describe(engine::Fields& f) override {
        f("bats", bats);
        f("timer", timer);
    }
    void created() override { timer = 2; }
    void update() override;
};
