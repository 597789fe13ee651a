#pragma once
#include "engine/core/Behaviour.h"

/// The broken car door: once the player has knocked it off, it lies on the
/// floor for a while and then goes.
class destroyCarDoor : public engine::Behaviour {
public:
    float brokenCardoorTimer = 20;  ///< seconds it lies once knocked off
    bool destroyBrokenCardorr = false;

    const char* typeName() const override { return "destroyCarDoor"; }
    void describe(engine::Fields& f) override {
        f("brokenCardoorTimer", brokenCardoorTimer);
        f("destroyBrokenCardorr", destroyBrokenCardorr);
    }
    void update() override;
};
