/*
 * Each physics step turns the stick's axes into a horizontal move, adds the carried velocity and
 * gravity, and hands the sum to the character controller once. Whether the capsule is grounded
 * before that move decides between jumping and falling; whether it is grounded after it decides
 * between landing, counting fall time and turning. The velocity field carries jump and fall speed
 * from step to step until a landing clears it. Air time grows only while a fall zone has armed it,
 * so an unarmed fall is never deadly.
 */
#include "game/player/FPSControllerNEW.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/audio/soundEffects.h"
#include "game/days/playerCaught.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/player/Footsteps.h"
#include "game/player/HeadBob.h"
#include "game/player/playerFallingSound.h"

using engine::Vec3;

void FPSControllerNEW::describe(engine::Fields& f) {
    f("moveTouchPad", moveTouchPad); f("rotateTouchPad", rotateTouchPad); f("cameraPivot", cameraPivot);
    f("forwardSpeed", forwardSpeed); f("backwardSpeed", backwardSpeed); f("sidestepSpeed", sidestepSpeed);
    f("jumpSpeed", jumpSpeed); f("inAirMultiplier", inAirMultiplier); f("rotationSpeed", rotationSpeed);
    f("tiltPositiveYAxis", tiltPositiveYAxis); f("tiltNegativeYAxis", tiltNegativeYAxis);
    f("tiltXAxisMinimum", tiltXAxisMinimum); f("velocity", velocity); f("canJump", canJump);
    f("footstepScriptHolder", footstepScriptHolder); f("headBobAnimHolder", headBobAnimHolder);
    f("day2", day2); f("day3", day3); f("playerCrouch", playerCrouch);
    f("fallTimerStarted", fallTimerStarted); f("timeInAir", timeInAir);
    f("soundHolder", soundHolder); f("FallsoundHolder", FallsoundHolder); f("vexmor", vexmor);
    f("Player", Player); f("checkGround", checkGround);
}

void FPSControllerNEW::created() {
    timeInAir = 0;
    // Without a PlayerSpawn object he stays where the scene placed him.
    if (engine::Object* spawn = world().find("PlayerSpawn")) object().setPosition(spawn->position());
}

engine::TouchPad* FPSControllerNEW::pad() const {
    return rotateTouchPad ? rotateTouchPad.get() : moveTouchPad.get();
}

// The speed follows the stick, with its own speed for each way of moving.
Vec3 FPSControllerNEW::scaledMove(float h, float v, Vec3 direction) {
    // The larger axis alone sets the speed, since direction is a unit vector or zero. With h 0.2,
    // v 0.9 and forwardSpeed 4 the move is 3.6 m/s, and the bob runs at 1.0, or 0.6 when crouched.
    float ah = std::fabs(h), av = std::fabs(v);
    float factor;
    float bob = -1;  // head-bob speed; below 0 leaves it as it is
    // A slight pull back also uses forwardSpeed: v = -0.2 gives 0.8 m/s, still backwards because
    // direction holds the sign.
    if (av > ah && v > -0.3f && v < 0.4f) {
        factor = forwardSpeed * av;
        bob = 0.6f;
    } else if (av > ah && v >= 0.4f && v < 0.8f) {
        factor = forwardSpeed * av;
        bob = playerCrouch ? 0.6f : 0.7f;
    } else if (av > ah && v >= 0.8f && v < 1.5f) {
        factor = forwardSpeed * av;
        bob = playerCrouch ? 0.6f : 1.0f;
    } else if (av > ah && v > -1.5f && v <= -0.3f) {
        factor = backwardSpeed * av;
        bob = 0.6f;
    } else if (ah > av) {
        factor = sidestepSpeed * ah;
        bob = playerCrouch ? 0.6f : 0.7f;
    } else {
        // An exact diagonal still goes through a speed field, so zero speeds hold him still.
        factor = sidestepSpeed * ah;
    }
    if (bob >= 0)
        if (auto* anim = engine::componentOn<engine::Animation>(headBobAnimHolder))
            if (auto* s = anim->state(headBobClip(day2, day3))) s->speed = bob;
    return direction * factor;
}

void FPSControllerNEW::jumpOrFall(engine::CharacterController& cc, Vec3& move, float dt, Vec3 gravity) {
    if (cc.isGrounded()) {
        engine::TouchPad* p = pad();
        // A jump needs the finger lifted since the last one, so one double tap cannot fire on
        // several steps.
        if (p && !p->fingerDown()) canJump = true;
        if (p && canJump && p->tapCount() >= 2) {
            canJump = false;
            velocity = cc.velocity();
            velocity.y = jumpSpeed;
        }
    } else {
        // Fall speed builds up over the airborne steps, while steering shrinks to inAirMultiplier:
        // 4 m/s becomes 1 at 0.25.
        velocity.y += gravity.y * dt;
        move.x *= inAirMultiplier;
        move.z *= inAirMultiplier;
    }
}

// Runs on every grounded step, not just at touchdown. An armed zone with timeInAir still 0 stays
// armed, so he can enter it on foot and fall later.
void FPSControllerNEW::land() {
    velocity = {};
    if (auto* wind = engine::componentOn<playerFallingSound>(FallsoundHolder)) wind->playerFallingNot();
    if (timeInAir <= 0.5f) {
        // A drop he survived disarms the zone, or small drops later would add up to a deadly one.
        if (timeInAir > 0) disarmFall();
        return;
    }
    // Landing after a long armed fall is deadly.
    disarmFall();
    // The timer is already back at 0, so the next grounded step returns early and the death starts
    // once.
    if (auto* bank = engine::componentOn<soundEffects>(soundHolder)) bank->play("playerLandSound");
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor)) {
        brain->playerGetCaught = true;
        brain->playerFallDeath = true;
    }
    if (auto* caught = engine::componentOn<playerCaught>(Player)) caught->startRoutine(caught->fallingDead());
    forwardSpeed = backwardSpeed = sidestepSpeed = 0;
}

void FPSControllerNEW::disarmFall() {
    fallTimerStarted = false;
    timeInAir = 0;
}

void FPSControllerNEW::turnByPadOrTilt(float dt) {
    float x = 0, y = 0;
    if (rotateTouchPad) {
        x = rotateTouchPad->positionX();
        y = rotateTouchPad->positionY();
    } else {
        Vec3 a = world().input().acceleration;
        if (a.z < 0 && a.x < 0) {
            float ax = std::fabs(a.x);
            // Between the two thresholds lies a dead zone. With 0.6 and 0.4, a tilt of 0.8 gives y
            // = 0.5, 0.2 gives -0.5, and 0.5 gives 0.
            if (ax >= tiltPositiveYAxis)
                y = (ax - tiltPositiveYAxis) / (1 - tiltPositiveYAxis);
            else if (ax <= tiltNegativeYAxis)
                y = -(tiltNegativeYAxis - ax) / tiltNegativeYAxis;
            x = std::fabs(a.y) >= tiltXAxisMinimum ? -(a.y - tiltXAxisMinimum) / (1 - tiltXAxisMinimum) : 0;
        }
    }
    if (x != 0)
        object().setRotation(engine::Quat::angleAxis(x * rotationSpeed.x * dt, {0, 1, 0}) * object().rotation());
    if (auto* pivot = cameraPivot.get(); pivot && y != 0)
        pivot->setLocalRotation(pivot->localRotation() * engine::Quat::angleAxis(-y * rotationSpeed.y * dt, {1, 0, 0}));
}

void FPSControllerNEW::readFloor() {
    auto* physics = engine::PhysicsWorld::of(world());
    auto* steps = engine::componentOn<Footsteps>(footstepScriptHolder);
    if (!physics || !steps || !checkGround) return;
    // The player's own colliders are on layer 8; the ray looks past them.
    auto hit = physics->raycast(checkGround->position(), {0, -1, 0}, 5, ~(1u << 8));
    // A miss, or a floor with neither tag, keeps the last surface.
    if (!hit) return;
    if (hit->object->tag == "grus") steps->walkGrus = true;
    else if (hit->object->tag == "golv") steps->walkGrus = false;
}

void FPSControllerNEW::fixedUpdate() {
    auto* cc = object().getComponent<engine::CharacterController>();
    auto* physics = engine::PhysicsWorld::of(world());
    if (!cc || !physics) return;
    const float dt = world().time().deltaTime;
    const engine::Input& input = world().input();
    float h = input.axis("Horizontal"), v = input.axis("Vertical");

    Vec3 move = object().rotation().rotate({h, 0, v});
    move.y = 0;
    // Normalising drops the stick's deflection, which scaledMove puts back; a centred stick has
    // length 0 and must not be divided by.
    float len = move.length();
    move = len > 0 ? move * (1 / len) : Vec3{};
    object().setEulerAngles({0, object().eulerAngles().y, 0});
    move = scaledMove(h, v, move);

    Vec3 gravity = physics->gravity();
    jumpOrFall(*cc, move, dt, gravity);
    // Gravity is added here as a speed too, so the capsule is pressed down even after land() has
    // cleared velocity.
    cc->move((move + velocity + gravity) * dt);

    if (cc->isGrounded()) {
        land();
    } else if (fallTimerStarted) {
        timeInAir += dt;
        if (auto* wind = engine::componentOn<playerFallingSound>(FallsoundHolder)) wind->playerFalling();
    }
    if (cc->isGrounded()) turnByPadOrTilt(dt);

    if (auto* steps = engine::componentOn<Footsteps>(footstepScriptHolder)) {
        Vec3 vel = cc->velocity();
        steps->isWalking = std::sqrt(vel.x * vel.x + vel.z * vel.z) > 0;
    }
    readFloor();
}
