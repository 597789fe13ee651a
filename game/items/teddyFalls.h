#pragma once
#include "engine/core/Behaviour.h"

/// On the teddy's trigger: it makes no noise, lets the player walk through
/// it and comes back to the reset point when it falls out of the house.
class teddyFalls : public engine::Behaviour {
public:
    engine::ObjectRef objectResetPos;  ///< found by the name "ObjectResetPoint" at creation
    engine::ObjectRef ParentObject;    ///< the teddy
    engine::ObjectRef player;          ///< found by the name "Player" at creation

    const char* typeName() const override { return "teddyFalls"; }
    void describe(engine::Fields& f) override {
        f("objectResetPos", objectResetPos);
        f("ParentObject", ParentObject);
        f("player", player);
    }
    void created() override;
    void onTriggerEnter(engine::Collider& other) override;
};
