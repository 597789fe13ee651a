#pragma once
#include <string>

#include "game/world/NoiseSource.h"

/// An item the player carries and drops: a noise at every touch of the floor
/// (marker protocol B); lost through a catch volume, it is put back at the
/// reset point; touched by the player, it lets him walk through.
class HandObjectFalls : public FallingNoiseSource {
public:
    engine::ObjectRef ParentObject;  ///< the item
    std::string ObjectLjud;
    engine::ObjectRef objectResetPos;  ///< found by the name "ObjectResetPoint" at start-up

    HandObjectFalls() = default;

    const char* typeName() const override { return "HandObjectFalls"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    explicit HandObjectFalls(bool letsPlayerThrough) : m_letsPlayerThrough(letsPlayerThrough) {}

private:
    bool m_letsPlayerThrough = true;
};

/// A crossbow arrow: the same, but the player still bumps into it.
class arrowFalls : public HandObjectFalls {
public:
    arrowFalls() : HandObjectFalls(false) {}
    const char* typeName() const override { return "arrowFalls"; }
};
