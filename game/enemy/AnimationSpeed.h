#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"

/// Sets the playback speed of a figure's default clip once, at start-up.
class AnimationSpeed : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> animationTarget;
    float speed = 1;

    const char* typeName() const override { return "AnimationSpeed"; }
    void describe(engine::Fields& f) override {
        f("animationTarget", animationTarget);
        f("speed", speed);
    }
    void created() override;
};
