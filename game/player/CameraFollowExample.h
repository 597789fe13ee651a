#pragma once
#include "engine/core/Behaviour.h"

/// The look control: swipes yaw the body and pitch the head, scaled by the
/// look sensitivity.
class CameraFollowExample : public engine::Behaviour {
public:
    float PitchSpeed = 10;   ///< recomputed every frame
    float YawSpeed = 10;     ///< recomputed every frame
    engine::ObjectRef player;      ///< the body, turned about the world vertical
    engine::ObjectRef playerHead;  ///< the camera's parent, pitched locally
    float rotationx = 0;           ///< accumulated pitch in degrees, kept in [-80, 80]
    engine::ObjectRef playerActive;  ///< while inactive the head does not pitch

    const char* typeName() const override { return "CameraFollowExample"; }
    void describe(engine::Fields& f) override;
    void update() override;
};
