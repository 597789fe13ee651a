#pragma once
#include "engine/core/Behaviour.h"

namespace sauna {
constexpr float kCookTime = 15;      ///< seconds of steam behind the barred door until she is cooked
constexpr float kDoorHoldTime = 20;  ///< seconds the barred door holds her
}  // namespace sauna

/// The sauna room volume. The player inside counts as hiding; the enemy
/// inside runs the sauna countdown (vexmorInBastu). While the barred door
/// holds her she counts as inside even when she stands half out at the door;
/// once she is out and the door no longer holds her (unbarred, or turned into
/// an ordinary locked door), she is out, so steam turned on later cannot reach her.
class BastuTrigger : public engine::Behaviour {
public:
    engine::ObjectRef vexmor;
    bool vexmorInVolume = false;  ///< her body is inside the volume now

    const char* typeName() const override { return "BastuTrigger"; }
    void describe(engine::Fields& f) override {
        f("vexmor", vexmor);
        f("vexmorInVolume", vexmorInVolume);
    }
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
