#pragma once
#include "engine/core/Behaviour.h"

/// The volume around a bed: its hide button shows only while the player is
/// near it. Hiding switches the player off inside the volume, which is not
/// leaving it: the button he needs to come out stays.
class bedTrigger : public engine::Behaviour {
public:
    engine::ObjectRef button;  ///< the bed's hide button

    const char* typeName() const override { return "bedTrigger"; }
    void describe(engine::Fields& f) override { f("button", button); }
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
