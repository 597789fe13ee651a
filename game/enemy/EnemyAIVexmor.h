#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class NavMeshAgent;
class NavMeshObstacle;
}  // namespace engine

/// The enemy's brain. Once per physics step it runs one fixed sequence of
/// guarded steps: patrol, waits, the run to a noise, the search, the chase,
/// the hiding-place inspections and the capture. It owns the shared enemy
/// state; the hiding places, noise sources, doors, weapons and the day cycle
/// write its public fields directly.
class EnemyAIVexmor : public engine::Behaviour {
public:
    // Scene links and tuning.
    engine::ObjectRef vexmorEye;  ///< the distance to the player is measured from here
    engine::ObjectRef doorRay, checkGround, animationHolder, gameController;
    engine::ObjectRef vexmorSounds, playerSounds, optionButton, allBedButtons;
    engine::ObjectRef bedCam1, bedCam2, bedCam3, soundHolder1, soundHolder2, soundHolder3;
    engine::ObjectRef bedtargetTemp1, bedtargetTemp2, bedtargetTemp3;
    engine::ObjectRef coffintargetTemp4, coffintargetTempBY, cartargetTemp;
    engine::TemplateRef bearTrap;
    engine::ObjectRef bearTrapSP;
    engine::ObjectRef vexmorEyeColor, teddyMusicHolder;
    engine::ObjectRef bastuDoor;
    engine::Ref<engine::NavMeshObstacle> bastuDoorCarv;
    engine::TemplateRef vexmorRagdoll, vexmorForceRagdoll;
    engine::ObjectRef vexmorDisaper;  ///< her visible body
    engine::ObjectRef vexmorGoneText1, vexmorGoneText2, vexmorGoneText3, vexmorGoneText4;
    engine::ObjectRef Player, playerHukaKnapp, playerHukaKnappParent;
    engine::ObjectRef PlayerCoffinPos, PlayerCoffinBYPos, PlayerCarPos;
    engine::ObjectRef coffinHead1, coffinHead2, carHead, coffinLock, coffinLockBY;
    float speed = 3;             ///< turning rate, radians per second
    float attackDistance = 4;    ///< capture distance, metres; 4.5 on the stairs

    // Resolved when the enemy is created.
    engine::ObjectRef player, playerPos;
    engine::Ref<engine::NavMeshAgent> navComponent;
    engine::ObjectRef nav1, nav2, nav3, nav4, nav5, nav6, nav7, nav8;
    engine::ObjectRef nav9, nav10, nav11, nav12, nav13, nav14, nav15, nav16;
    float vexmorsVarSpeed = 0;   ///< chase speed by difficulty, metres per second
    float vexmorsAnimSpeed = 0;  ///< "Walk" playback while chasing

    // Navigation and patrol.
    engine::ObjectRef target;
    float number = 0;            ///< last waypoint draw, 1..32
    float distanceWaypoint = 0;  ///< from her to target
    float distance = 0;          ///< from the player's eye to hers
    bool waypointStop = false;
    bool waypointStart = true;
    float timer = 0;             ///< seconds waited at a stop
    float safeTimer = 0;         ///< seconds since the last chase activity
    std::vector<engine::ObjectRef> NPoints;
    bool stopWalk = false;
    bool droppingBeartrap = false;
    bool seeStairs = false;

    // Chase, search and hearing.
    bool seePlayer = false, seePlayerTimer = false;
    float timerSee = 0;          ///< seconds since sight was lost
    bool huntPlayer = false, vexmorIsFollow = false;
    bool playerNearVexmor = false, VexmorGonnaSmack = false;
    bool startTimerSearch = false, VexmorSearching = false;
    float timerSearch = 0;
    bool vexmorHearObject = false;

    // Hiding.
    bool playerHiding = false, playerInHole = false;
    bool playerHidingUnderBed = false, hidingUnderBed1 = false, hidingUnderBed2 = false, hidingUnderBed3 = false;
    bool playerHidingInCoffin = false, playerHidingInCoffinBackyard = false, playerHidingInCar = false;
    bool hidingInCoffin4 = false, hidingInCoffinBY = false, hidingInCar = false;
    bool vexmorLookUnderBed = false;
    float timerBed = 0;          ///< seconds spent inspecting a hiding place
    bool soundPlaying = false;

    // Capture, knock-out, prison, teddy.
    bool playerGetCaught = false, attackingPlayer = false;
    bool playerFallDeath = false;  ///< the capture is a deadly fall, not her
    bool playerCaughtLastTime = true;
    bool hitByArrow = false, hitByGun = false, bastuKilled = false, ragdollSpawn = false;
    bool playerInPrison = false, prisondoorClosed = false;
    bool playerHaveTeddy = false;
    bool vexmorEyeColorTimerOn = false;
    float vexmorEyeColorTimer = 0;

    // Doors.
    bool vexmorSeeDoor = false, vexmorSeeLockedDoor = false, stopSeeLockedDoor = false;
    float seeClosedDoorTimer = 0;

    // Sauna.
    bool vexmorInBastu = false, bastuswitchOn = false, bastuBomNere = false;
    bool bastuTimeOff = false, StartbastuSafeTimer = false;
    float bastuTimer = 15;       ///< seconds of steam until she is cooked
    float bastuDoorTimer = 20;   ///< seconds until the barred door turns into a locked one
    float bastuSafeTimer = 0;

    const char* typeName() const override { return "EnemyAIVexmor"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void fixedUpdate() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    bool knockedOut() const { return hitByArrow || hitByGun || bastuKilled; }
    bool chasing() const { return vexmorIsFollow; }

    void newNav();
    /// The day ended the chase: next morning she walks her rounds again.
    void endChase();
    void followPlayer();
    void facePlayer();
    void facePlayerBed();
    void VexmorDecisions();
    engine::Routine cleaning();
    engine::Routine dropBearTrap();

    /// The capture: pulls the player out of a hiding place if need be, strikes,
    /// and hands him over to the end of the day.
    engine::Routine Playercaught();
    /// Knocked down by an arrow or cooked in the sauna: the fallen body after 3 s.
    engine::Routine vexmorHitByArrow();
    /// Knocked down by the shotgun: the fallen body at once.
    void vexmorHitByGun();
    /// The sauna's cook and door timers while she is inside.
    void bastuCountdown();

private:
    static constexpr float kPatrolSpeed = 1.2f;
    static constexpr float kPatrolPlayback = 0.9f;

    engine::ObjectRef m_doorAt;  // the door she is waiting at

    bool atRest() const;
    bool moving() const { return !atRest(); }
    void crossFade(const char* clip);
    void setWalkSpeed(float playback);
    void setAgentSpeed(float metresPerSecond);
    void turnToward(engine::Vec3 point);
    void turnAlong(engine::Vec3 direction);  ///< by at most speed x dt
    void lookAt(engine::Vec3 point);         ///< at once
    engine::ObjectRef waypoint(int k) const;
    void drawWaypoint();
    // At doors.
    void stopAtDoor();
    void resumeWalking(bool playbackOnlyWhenMoving = false);
    void leaveDoor();
    void giveUpAtDoor(bool innerDoor);

    // The per-step sequence, in its order.
    void teddyAlarm(float dt);
    void updatePoseAndDistances();
    void patrolAndSearch(float dt);
    void watchdogAndKnockOut(float dt);
    void movementClip();
    void destinationAndArrival();
    void waitAtStop(float dt);
    void chaseStart();
    void loseThePlayer(float dt);
    void search(float dt);
    void doorProbe(float dt);
    void groundProbe();
    void captureTest();
    void inspectHidingPlace(float dt);
    void pursueNoise();
    void redirectToHidingPlace();
};
