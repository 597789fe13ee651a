#pragma once
#include "engine/core/Behaviour.h"
#include "engine/input/TouchKit.h"

namespace engine {
class CharacterController;
}

/// Walks the player's capsule from the stick, once per physics step: gravity,
/// a double-tap jump, turning by pad or tilt, the head-bob speed, the floor
/// under his feet, and the deadly landing after a long fall.
class FPSControllerNEW : public engine::Behaviour {
public:
    engine::Ref<engine::TouchPad> moveTouchPad, rotateTouchPad;
    engine::ObjectRef cameraPivot;
    float forwardSpeed = 4;     ///< m/s forwards, and for small deflections either way
    float backwardSpeed = 1;    ///< m/s
    float sidestepSpeed = 1;    ///< m/s
    float jumpSpeed = 8;        ///< m/s upwards
    float inAirMultiplier = 0.25f;
    engine::Vec3 rotationSpeed{50, 25, 0};  ///< degrees/s of yaw (x) and pitch (y) at full pad deflection
    float tiltPositiveYAxis = 0.6f, tiltNegativeYAxis = 0.4f, tiltXAxisMinimum = 0.1f;
    engine::Vec3 velocity;      ///< carried jump and fall speed
    bool canJump = true;
    engine::ObjectRef footstepScriptHolder, headBobAnimHolder;
    bool day2 = false, day3 = false;
    bool playerCrouch = false;
    bool fallTimerStarted = false;  ///< a lethal-fall zone was entered
    float timeInAir = 0;            ///< seconds counted while fallTimerStarted
    engine::ObjectRef soundHolder, FallsoundHolder, vexmor, Player, checkGround;

    const char* typeName() const override { return "FPSControllerNEW"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void fixedUpdate() override;

    /// No fall counts as deadly until a fall zone arms him again.
    void disarmFall();

private:
    engine::Vec3 scaledMove(float h, float v, engine::Vec3 direction);
    void jumpOrFall(engine::CharacterController& cc, engine::Vec3& move, float dt, engine::Vec3 gravity);
    void land();
    void turnByPadOrTilt(float dt);
    void readFloor();
    engine::TouchPad* pad() const;
};
