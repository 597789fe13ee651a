#pragma once
#include "engine/core/Behaviour.h"

/// The volume inside a wardrobe: the player in it counts as hiding, which is
/// what makes her open the wardrobe door when she comes looking.
class gardeTrigger : public engine::Behaviour {
public:
    engine::ObjectRef vexmor;

    const char* typeName() const override { return "gardeTrigger"; }
    void describe(engine::Fields& f) override { f("vexmor", vexmor); }
    void onTriggerEnter(engine::Collider& other) override { hide(other, true); }
    void onTriggerExit(engine::Collider& other) override { hide(other, false); }

private:
    void hide(engine::Collider& other, bool hiding);
};
