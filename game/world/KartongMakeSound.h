#pragma once
#include <string>

#include "game/world/NoiseSource.h"

/// A cardboard box: a noise at every touch of the floor (marker protocol B);
/// 2 s after its first noise the player walks through it.
class KartongMakeSound : public FallingNoiseSource {
public:
    engine::ObjectRef ParentObject;  ///< the box
    std::string ObjectLjud;
    bool haveMakedSound = false;  ///< set 2 s after a noise

    const char* typeName() const override { return "KartongMakeSound"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine settle();
};

/// Planks behave as the boxes do, but one the player put down over a shaft
/// is put back at the reset point, as every other item is.
class PlanksMakesSound : public KartongMakeSound {
public:
    engine::ObjectRef objectResetPos;  ///< found by the name "ObjectResetPoint" at start-up

    const char* typeName() const override { return "PlanksMakesSound"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void onTriggerEnter(engine::Collider& other) override;
};
