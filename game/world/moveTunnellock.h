#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The gate in the tunnel swings aside the first time the player walks up to
/// it, and lets him through from then on.
class moveTunnellock : public engine::Behaviour {
public:
    bool LockMoved = false;
    std::string ObjectLjud;

    const char* typeName() const override { return "moveTunnellock"; }
    void describe(engine::Fields& f) override {
        f("LockMoved", LockMoved);
        f("ObjectLjud", ObjectLjud);
    }
    void onTriggerEnter(engine::Collider& other) override;
};
