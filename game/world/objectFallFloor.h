#pragma once
#include <string>

#include "game/world/NoiseSource.h"

/// Furniture that crashes on the floor: the enemy hears it (marker protocol
/// A), it settles, and then it lies frozen with "(Clone)" appended to its
/// name for the tidy-up. Sits on a small trigger volume on ParentObject.
/// The family members below differ only in their FallRule.
class objectFallFloor : public FallingNoiseSource {
public:
    engine::ObjectRef ParentObject;  ///< the piece that falls
    std::string ObjectLjud;          ///< the crash
    bool touchGround = false;        ///< the noise has been made

    objectFallFloor() = default;

    const char* typeName() const override { return "objectFallFloor"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    struct FallRule {
        bool onceOnly = true;             ///< touchGround stops a second noise
        bool freezeAtOnce = true;         ///< the piece stops where it hits; else only after settling
        double settleSeconds = 5;         ///< from the noise until it is frozen and renamed
        double destroyAfterSeconds = -1;  ///< once settled; negative: it stays
    };
    explicit objectFallFloor(FallRule rule) : m_rule(rule) {}

private:
    engine::Routine fall();
    FallRule m_rule;
};

/// Breaks: settles after 3 s and is gone 10 s after that.
class ObjectFallFloorDestroys : public objectFallFloor {
public:
    ObjectFallFloorDestroys() : objectFallFloor({.settleSeconds = 3, .destroyAfterSeconds = 10}) {}
    const char* typeName() const override { return "ObjectFallFloorDestroys"; }
};

/// Makes a noise at every touch of the floor.
class ObjectFallFloorMultiple : public objectFallFloor {
public:
    ObjectFallFloorMultiple() : objectFallFloor({.onceOnly = false}) {}
    const char* typeName() const override { return "ObjectFallFloorMultiple"; }
};

/// A candlestick: rolls on for 3 s before it is frozen.
class ljusstakeFallFloar : public objectFallFloor {
public:
    ljusstakeFallFloar() : objectFallFloor({.onceOnly = false, .freezeAtOnce = false, .settleSeconds = 3}) {}
    const char* typeName() const override { return "ljusstakeFallFloar"; }
};
