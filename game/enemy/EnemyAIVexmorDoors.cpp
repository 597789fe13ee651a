// The door probe: she opens the house's doors herself.
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/PlayClip.h"

namespace {
constexpr float kProbeLength = 3;  // metres, longer than her stopping distance at a door
// The probe starts inside her own body, which lies on layer 10.
constexpr std::uint32_t kDoorProbeMask = ~(1u << 10);

}  // namespace

void EnemyAIVexmor::doorProbe(float dt) {
    auto* physics = engine::PhysicsWorld::of(world());
    if (!physics || !doorRay) return;
    auto hit = physics->raycast(doorRay->position(), doorRay->forward(), kProbeLength, kDoorProbeMask);
    // This comes before the knock-out test so that the door state is cleared even while she is
    // down; leaveDoor itself refuses to set her walking then.
    if (!hit) return leaveDoor();
    if (knockedOut()) return;
    engine::Object& door = *hit->object;
    const std::string& tag = door.tag;
    if (tag == "Untagged") return leaveDoor();
    const bool locked = tag == "innerdoorLocked" || tag == "bastudoorLocked";
    if (!locked && tag != "innerdoorClosed" && tag != "smalldoorClosed" && tag != "garde1Closed") return;
    // She has given up on a locked door, and it stays ignored until the probe comes clear and
    // leaveDoor lowers the flag.
    if (locked && stopSeeLockedDoor) return;
    // Every door is waited at from the start.
    if (m_doorAt.get() != &door) {
        // Seconds spent at one door must not count towards opening the next.
        m_doorAt = door.ref();
        seeClosedDoorTimer = 0;
    }

    if (tag == "innerdoorClosed" || tag == "smalldoorClosed") {
        vexmorSeeDoor = true;
        stopAtDoor();
        seeClosedDoorTimer += dt;
        if (atRest()) crossFade("idle");
        if (seeClosedDoorTimer >= 2) {
            const bool small = tag == "smalldoorClosed";
            playClip(&door, small ? "SmallDoorOpen" : "InnerdoorOpen");
            resumeWalking(small);
            seeClosedDoorTimer = 0;
        }
    } else if (tag == "innerdoorLocked") {
        vexmorSeeLockedDoor = true;
        seeClosedDoorTimer += dt;
        stopAtDoor();
        if (atRest()) crossFade("idle");
        // The one timer runs through the whole wait: the locked clip up to 2 s, the opening clip
        // from 4 s. It is not reset at 4 s, so a door still in the probe at 10 s makes her give
        // up.
        if (seeClosedDoorTimer <= 2) playClip(&door, "InnerdoorLocked");
        if (seeClosedDoorTimer >= 4) {
            playClip(&door, "InnerdoorOpen");
            resumeWalking();
        }
        giveUpAtDoor(true);
    } else if (tag == "bastudoorLocked") {
        vexmorSeeLockedDoor = true;
        seeClosedDoorTimer += dt;
        if (!seePlayer) {
            crossFade("idle");
            setAgentSpeed(0);
        }
        if (atRest()) crossFade("idle");
        // Unlike the inner door, this one gets no opening clip; she only tries to walk on.
        if (seeClosedDoorTimer >= 4) resumeWalking();
        giveUpAtDoor(false);
    } else {  // the wardrobe
        vexmorSeeDoor = true;
        // A wardrobe matters only during a chase. If she sees him the loss count is reset; if he
        // is hiding she stops and opens it after 2 s, while seePlayerTimer keeps the loss count
        // running.
        if (!chasing()) return;
        if (seePlayer) {
            seePlayerTimer = false;
            timerSee = 0;
            safeTimer = 0;
            return;
        }
        if (playerHiding) {
            setAgentSpeed(0);
            seeClosedDoorTimer += dt;
            if (atRest()) crossFade("idle");
            if (seeClosedDoorTimer >= 2) {
                playClip(&door, "Garde1Open");
                resumeWalking(true);
                seeClosedDoorTimer = 0;
            }
        }
        seePlayerTimer = true;
    }
}

void EnemyAIVexmor::stopAtDoor() {
    // A player in sight keeps her from being held at the door, though the caller's timer still
    // runs and opens it.
    if (seePlayer) return;
    if (playerHaveTeddy)
        crossFade("idle");
    else
        setAgentSpeed(0);
}

void EnemyAIVexmor::resumeWalking(bool playbackOnlyWhenMoving) {
    setAgentSpeed(chasing() ? vexmorsVarSpeed : kPatrolSpeed);
    crossFade(moving() ? "Walk" : "idle");
    if (!playbackOnlyWhenMoving || moving()) setWalkSpeed(chasing() ? vexmorsAnimSpeed : kPatrolPlayback);
}

// The probe is clear. A door that someone else opened while she waited at
// it must not leave her standing there.
void EnemyAIVexmor::leaveDoor() {
    // Read before the flags are cleared. Without it each clear probe would reset her speed and
    // clip, not just the first one after a wait. The capture is excluded below because it has set
    // her speed to 0.
    const bool waited = vexmorSeeDoor || vexmorSeeLockedDoor;
    vexmorSeeDoor = vexmorSeeLockedDoor = stopSeeLockedDoor = false;
    seeClosedDoorTimer = 0;
    m_doorAt.reset();
    if (waited && !knockedOut() && !startTimerSearch && !droppingBeartrap && !playerGetCaught) resumeWalking();
}

void EnemyAIVexmor::giveUpAtDoor(bool innerDoor) {
    // After 10 s she drops the noise and draws another waypoint. Only an inner door is then
    // ignored; at the sauna door the wait starts again from 0 if the probe still hits it.
    if (!vexmorSeeLockedDoor || seeClosedDoorTimer < 10) return;
    vexmorSeeLockedDoor = false;
    seeClosedDoorTimer = 0;
    vexmorHearObject = false;
    drawWaypoint();
    stopSeeLockedDoor = innerDoor;
}
