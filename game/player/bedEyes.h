#pragma once
#include "engine/core/Behaviour.h"

class CameraFollowExample;

/// On the camera of an under-bed view: once the enemy finds the player
/// there, the view turns toward her and he can no longer look around.
class BedView : public engine::Behaviour {
public:
    bool lookAtVexmor = false;  ///< set by the enemy when she looks under this bed
    engine::ObjectRef vexmor;
    float speed = 1;                                    ///< turning rate, radians per second
    engine::ObjectRef playerStop;                       ///< the bed camera, found by name at creation
    engine::Ref<CameraFollowExample> playerStopscript;  ///< its look control

    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
    void faceVexmorBed();

protected:
    BedView(float yaw, const char* cameraName) : m_yaw(yaw), m_cameraName(cameraName) {}

private:
    float m_yaw;
    const char* m_cameraName;
};

class bedEyes : public BedView {
public:
    bedEyes() : BedView(-90, "BedCam1") {}
    const char* typeName() const override { return "bedEyes"; }
};
class bedEyes2 : public BedView {
public:
    bedEyes2() : BedView(-90, "BedCam2") {}
    const char* typeName() const override { return "bedEyes2"; }
};
class bedEyes3 : public BedView {
public:
    bedEyes3() : BedView(270, "BedCam3") {}
    const char* typeName() const override { return "bedEyes3"; }
};
