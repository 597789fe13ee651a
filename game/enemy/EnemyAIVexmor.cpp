/*
 * Picks where she goes, how fast she moves and which clip she plays. A random draw becomes one of
 * sixteen waypoints in target, destinationAndArrival sends the agent there, and a wait or a search
 * at the stop ends in the next draw. A noise or the player's touch replaces target, and the chase
 * and knock-out flags hold the patrol steps back. The steps share state through plain fields, so
 * their order within one physics step decides which speed and target win. Slow actions such as
 * clearing up and laying a trap run as routines beside that sequence.
 */
#include "game/enemy/EnemyAIVexmor.h"

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "game/audio/Music.h"
#include "game/enemy/VexmorFootstep.h"
#include "game/enemy/VexmorSounds.h"
#include "game/frame/Difficulty.h"
#include "game/frame/Tags.h"
#include "game/world/furnitureControlls.h"

// Hands the fields to the engine under names that match the C++ identifiers. NPoints and m_doorAt
// are not listed, so nothing can reach them through these names.
void EnemyAIVexmor::describe(engine::Fields& f) {
    f("vexmorEye", vexmorEye); f("doorRay", doorRay); f("checkGround", checkGround); f("animationHolder", animationHolder);
    f("gameController", gameController); f("vexmorSounds", vexmorSounds); f("playerSounds", playerSounds);
    f("optionButton", optionButton); f("allBedButtons", allBedButtons); f("bedCam1", bedCam1); f("bedCam2", bedCam2);
    f("bedCam3", bedCam3); f("soundHolder1", soundHolder1); f("soundHolder2", soundHolder2); f("soundHolder3", soundHolder3);
    f("bedtargetTemp1", bedtargetTemp1); f("bedtargetTemp2", bedtargetTemp2); f("bedtargetTemp3", bedtargetTemp3);
    f("coffintargetTemp4", coffintargetTemp4); f("coffintargetTempBY", coffintargetTempBY); f("cartargetTemp", cartargetTemp);
    f("bearTrap", bearTrap); f("bearTrapSP", bearTrapSP); f("vexmorEyeColor", vexmorEyeColor); f("teddyMusicHolder", teddyMusicHolder);
    f("bastuDoor", bastuDoor); f("bastuDoorCarv", bastuDoorCarv); f("vexmorRagdoll", vexmorRagdoll);
    f("vexmorForceRagdoll", vexmorForceRagdoll); f("vexmorDisaper", vexmorDisaper); f("vexmorGoneText1", vexmorGoneText1);
    f("vexmorGoneText2", vexmorGoneText2); f("vexmorGoneText3", vexmorGoneText3); f("vexmorGoneText4", vexmorGoneText4);
    f("Player", Player); f("playerHukaKnapp", playerHukaKnapp); f("playerHukaKnappParent", playerHukaKnappParent);
    f("PlayerCoffinPos", PlayerCoffinPos); f("PlayerCoffinBYPos", PlayerCoffinBYPos); f("PlayerCarPos", PlayerCarPos);
    f("coffinHead1", coffinHead1); f("coffinHead2", coffinHead2); f("carHead", carHead); f("coffinLock", coffinLock);
    f("coffinLockBY", coffinLockBY); f("speed", speed); f("attackDistance", attackDistance); f("player", player);
    f("playerPos", playerPos); f("navComponent", navComponent); f("nav1", nav1); f("nav2", nav2); f("nav3", nav3);
    f("nav4", nav4); f("nav5", nav5); f("nav6", nav6); f("nav7", nav7); f("nav8", nav8); f("nav9", nav9);
    f("nav10", nav10); f("nav11", nav11); f("nav12", nav12); f("nav13", nav13); f("nav14", nav14); f("nav15", nav15);
    f("nav16", nav16); f("vexmorsVarSpeed", vexmorsVarSpeed); f("vexmorsAnimSpeed", vexmorsAnimSpeed);
    f("target", target); f("number", number); f("distanceWaypoint", distanceWaypoint); f("distance", distance);
    f("waypointStop", waypointStop); f("waypointStart", waypointStart); f("timer", timer); f("safeTimer", safeTimer);
    f("stopWalk", stopWalk); f("droppingBeartrap", droppingBeartrap); f("seeStairs", seeStairs); f("seePlayer", seePlayer);
    f("seePlayerTimer", seePlayerTimer); f("timerSee", timerSee); f("huntPlayer", huntPlayer); f("vexmorIsFollow", vexmorIsFollow);
    f("playerNearVexmor", playerNearVexmor); f("VexmorGonnaSmack", VexmorGonnaSmack); f("startTimerSearch", startTimerSearch);
    f("VexmorSearching", VexmorSearching); f("timerSearch", timerSearch); f("vexmorHearObject", vexmorHearObject);
    f("playerHiding", playerHiding); f("playerInHole", playerInHole); f("playerHidingUnderBed", playerHidingUnderBed);
    f("hidingUnderBed1", hidingUnderBed1); f("hidingUnderBed2", hidingUnderBed2); f("hidingUnderBed3", hidingUnderBed3);
    f("playerHidingInCoffin", playerHidingInCoffin); f("playerHidingInCoffinBackyard", playerHidingInCoffinBackyard);
    f("playerHidingInCar", playerHidingInCar); f("hidingInCoffin4", hidingInCoffin4); f("hidingInCoffinBY", hidingInCoffinBY);
    f("hidingInCar", hidingInCar); f("vexmorLookUnderBed", vexmorLookUnderBed); f("timerBed", timerBed);
    f("soundPlaying", soundPlaying); f("playerGetCaught", playerGetCaught); f("attackingPlayer", attackingPlayer);
    f("playerFallDeath", playerFallDeath); f("playerCaughtLastTime", playerCaughtLastTime); f("hitByArrow", hitByArrow);
    f("hitByGun", hitByGun); f("bastuKilled", bastuKilled); f("ragdollSpawn", ragdollSpawn); f("playerInPrison", playerInPrison);
    f("prisondoorClosed", prisondoorClosed); f("playerHaveTeddy", playerHaveTeddy); f("vexmorEyeColorTimerOn", vexmorEyeColorTimerOn);
    f("vexmorEyeColorTimer", vexmorEyeColorTimer); f("vexmorSeeDoor", vexmorSeeDoor); f("vexmorSeeLockedDoor", vexmorSeeLockedDoor);
    f("stopSeeLockedDoor", stopSeeLockedDoor); f("seeClosedDoorTimer", seeClosedDoorTimer); f("vexmorInBastu", vexmorInBastu);
    f("bastuswitchOn", bastuswitchOn); f("bastuBomNere", bastuBomNere); f("bastuTimeOff", bastuTimeOff);
    f("StartbastuSafeTimer", StartbastuSafeTimer); f("bastuTimer", bastuTimer); f("bastuDoorTimer", bastuDoorTimer);
    f("bastuSafeTimer", bastuSafeTimer);
    f.method("newNav", [this] { newNav(); });
    f.method("followPlayer", [this] { followPlayer(); });
}

namespace {
// The ground probe starts inside her own body, which lies on layer 10.
constexpr std::uint32_t kGroundProbeMask = ~(1u << 10);

// Travel speed in metres per second and the matching playback rate of the "Walk" clip. The two
// rise together, so a faster chase also shows faster steps.
struct ChaseValues {
    float speed, playback;
};

// Draws 1..32 map two to a waypoint: 1-2 is "Nav1", 31-32 "Nav16".
int waypointFor(float number) { return static_cast<int>(std::ceil(number / 2)); }

// Hard, for example, gives 5 metres per second with the clip at 2.7 times its normal rate.
ChaseValues chaseValuesFor(game::Difficulty d) {
    switch (d) {
        case game::Difficulty::Easy: return {3.0f, 1.5f};
        case game::Difficulty::Hard: return {5.0f, 2.7f};
        case game::Difficulty::Extreme: return {7.0f, 3.3f};
        case game::Difficulty::Normal: break;
    }
    // Normal breaks out of the switch to reach this line, and a value outside the four names lands
    // here too, so the result is defined for whatever the settings hold.
    return {4.3f, 2.0f};
}
}  // namespace

// Links are looked up by name, and a name that is not in the scene leaves an empty reference
// instead of failing. The order matters: the waypoints must be linked before one is drawn, and
// navComponent must be set before setAgentSpeed, which does nothing without it. Difficulty is read
// only here, so the chase values stay as they are until she is created again.
void EnemyAIVexmor::created() {
    hitByArrow = hitByGun = bastuKilled = playerInPrison = false;
    auto link = [this](const char* name) {
        engine::Object* o = world().find(name);
        return o ? o->ref() : engine::ObjectRef();
    };
    player = link("Player");
    playerPos = link("Main Camera");
    engine::ObjectRef* navs[] = {&nav1, &nav2, &nav3, &nav4, &nav5, &nav6, &nav7, &nav8,
                                 &nav9, &nav10, &nav11, &nav12, &nav13, &nav14, &nav15, &nav16};
    for (int k = 0; k < 16; ++k) *navs[k] = link(("Nav" + std::to_string(k + 1)).c_str());
    // Both ends are included, so each waypoint has two chances in 32. A draw of 7 gives 3.5,
    // rounded up to 4, which is "Nav4".
    number = static_cast<float>(world().random().rangeInclusive(1, 32));
    target = waypoint(waypointFor(number));
    if (auto* agent = object().getComponent<engine::NavMeshAgent>())
        navComponent = engine::Ref<engine::NavMeshAgent>(object().slot(), agent);
    setAgentSpeed(kPatrolSpeed);
    ChaseValues chase = chaseValuesFor(game::readDifficulty(world().settings()));
    vexmorsVarSpeed = chase.speed;
    vexmorsAnimSpeed = chase.playback;
}

// Waypoints count from 1 while the array counts from 0. A k outside 1 to 16 gives an empty
// reference, and patrolAndSearch then falls back to nav1.
engine::ObjectRef EnemyAIVexmor::waypoint(int k) const {
    const engine::ObjectRef* navs[] = {&nav1, &nav2, &nav3, &nav4, &nav5, &nav6, &nav7, &nav8,
                                       &nav9, &nav10, &nav11, &nav12, &nav13, &nav14, &nav15, &nav16};
    return k >= 1 && k <= 16 ? *navs[k - 1] : engine::ObjectRef();
}

// Distances are refreshed before the patrol steps that compare them. playerGetCaught is tested
// again after captureTest, so a capture flagged there skips the remaining steps at once.
// pursueNoise has to follow movementClip, which puts a walking enemy back to patrol speed in every
// step; the other way round she would never run to a noise.
void EnemyAIVexmor::fixedUpdate() {
    const float dt = world().time().deltaTime;
    teddyAlarm(dt);
    if (!knockedOut()) updatePoseAndDistances();
    if (playerGetCaught) {
        if (playerFallDeath) {
            setAgentSpeed(0);
            crossFade("idle");
        }
    } else {
        patrolAndSearch(dt);
    }
    captureTest();
    if (!playerGetCaught && !knockedOut()) {
        inspectHidingPlace(dt);
        pursueNoise();
        redirectToHidingPlace();
        VexmorDecisions();
    }
    if (playerNearVexmor && !playerGetCaught && !playerHiding && playerPos) turnToward(playerPos->position());
    if (vexmorInBastu) bastuCountdown();
}

// While he carries the teddy the count is held at 0, so the seven seconds run from the moment he
// loses it. Picking it up again within that time starts the count afresh. This runs even when she
// is knocked out, so the eye and the music still return to normal.
void EnemyAIVexmor::teddyAlarm(float dt) {
    auto* eye = engine::componentOn<engine::Renderer>(vexmorEyeColor);
    auto* music = engine::componentOn<fadeUpDownTeddyMusic>(teddyMusicHolder);
    if (playerHaveTeddy) {
        if (eye) eye->material.color = {0.612f, 0, 0, 1};
        vexmorEyeColorTimer = 0;
        vexmorEyeColorTimerOn = true;
        if (music) music->startFade = true;
    } else if (vexmorEyeColorTimerOn) {
        vexmorEyeColorTimer += dt;
        if (vexmorEyeColorTimer > 7) {
            vexmorEyeColorTimerOn = false;
            vexmorEyeColorTimer = 0;
            if (eye) eye->material.color = {0.588f, 0.588f, 0.588f, 1};
            if (music) music->startFade = false;
        }
    }
}

// An empty link leaves the last measured distance standing rather than setting it to 0, which
// would read as an arrival.
void EnemyAIVexmor::updatePoseAndDistances() {
    // She never tilts forward or back. The pitch is dropped through the
    // angles: zeroing one quaternion part would leave no rotation at all.
    engine::Vec3 angles = object().eulerAngles();
    if (angles.x != 0) object().setEulerAngles({0, angles.y, angles.z});
    if (target) distanceWaypoint = engine::distance(target->position(), object().position());
    if (playerPos && vexmorEye) distance = engine::distance(playerPos->position(), vexmorEye->position());
}

// Steps 4 to 13: everything that waits while a capture is under way.
void EnemyAIVexmor::patrolAndSearch(float dt) {
    if (!knockedOut() && !target) target = nav1;
    watchdogAndKnockOut(dt);
    movementClip();
    destinationAndArrival();
    waitAtStop(dt);
    chaseStart();
    loseThePlayer(dt);
    search(dt);
    doorProbe(dt);
    groundProbe();
}

// Two jobs: get her moving again after a minute without a chase, and start a knock-out exactly
// once. A chase or a look under the bed pauses the minute but does not reset it here.
void EnemyAIVexmor::watchdogAndKnockOut(float dt) {
    if (!chasing() && !vexmorLookUnderBed && !knockedOut()) {
        safeTimer += dt;
        if (safeTimer >= 60) {
            safeTimer = 0;
            // A target that is the player himself is left alone. Otherwise the noise is forgotten
            // before the draw; with vexmorHearObject still set, pursueNoise would replace the new
            // waypoint in the same step.
            if (!target || target->name != "Player") {
                vexmorHearObject = false;
                drawWaypoint();
            }
        }
    }
    // hitByArrow stays true, so ragdollSpawn is what keeps the routine from starting again in
    // every step. An arrow wins if both hits arrive together. The sauna does not pass through
    // here: bastuCountdown starts the same routine itself.
    if (hitByArrow && !ragdollSpawn) {
        ragdollSpawn = true;
        setAgentSpeed(0);
        object().tag = "Untagged";
        crossFade("arrowHit");
        if (auto* anim = engine::componentOn<engine::Animation>(animationHolder))
            if (auto* hit = anim->state("arrowHit")) hit->speed = 0.8f;
        startRoutine(vexmorHitByArrow());
    } else if (hitByGun && !ragdollSpawn) {
        // No clip and no wait here, unlike the arrow: the body is swapped within this call.
        ragdollSpawn = true;
        setAgentSpeed(0);
        vexmorHitByGun();
    }
}

// stopWalk lets the resting clip start once per stop; without it the fade would restart in every
// step and cut off other clips played while she stands. It is cleared as soon as she moves.
void EnemyAIVexmor::movementClip() {
    if (knockedOut() || vexmorLookUnderBed) return;
    if (atRest()) {
        if (!stopWalk) {
            stopWalk = true;
            if (!attackingPlayer && !huntPlayer) crossFade(vexmorHearObject ? "Look" : "idle");
        }
        return;
    }
    stopWalk = false;
    // Doors and trap laying set their own speed, so patrol speed is not restored while one of them
    // is active.
    if (!chasing() && !vexmorSeeDoor && !vexmorSeeLockedDoor && !droppingBeartrap) {
        crossFade("Walk");
        setWalkSpeed(kPatrolPlayback);
        setAgentSpeed(kPatrolSpeed);
    } else if (chasing() && seePlayer) {
        crossFade("Walk");
        setWalkSpeed(vexmorsAnimSpeed);
        if (auto* agent = navComponent.get()) agent->stoppingDistance = 2;
    }
}

// The destination is sent again in every step because target can move or be replaced at any time.
// waypointStart and waypointStop make each arrival count once: the stop needs waypointStart, which
// it clears.
void EnemyAIVexmor::destinationAndArrival() {
    if (!target || vexmorLookUnderBed || knockedOut()) return;
    if (auto* agent = navComponent.get()) agent->setDestination(target->position());
    if (seePlayer || chasing() || VexmorSearching) return;
    // With the prison door closed she counts as arrived wherever she is, so she stops on the spot.
    if (prisondoorClosed || distanceWaypoint < 4) {
        if (waypointStart && !waypointStop) {
            waypointStop = true;
            waypointStart = false;
            timer = 0;
            // This is the name of a noise marker, the one pursueNoise looks for. Reaching it
            // starts a search instead of a plain wait, and the clearing up is set going at the
            // same time.
            if (target->name == "TempNavObjects(Clone)") {
                startTimerSearch = VexmorSearching = true;
                startRoutine(cleaning());
            }
        }
    } else if (distanceWaypoint > 3 && !waypointStop) {
        waypointStart = true;
    }
}

// The wait stands still during a search, which has its own timer. At a plain waypoint she stays 10
// seconds and then draws the next one.
void EnemyAIVexmor::waitAtStop(float dt) {
    if (waypointStop && !knockedOut() && !startTimerSearch) timer += dt;
    if (timer >= 10 && !vexmorLookUnderBed && !knockedOut()) {
        waypointStop = false;
        waypointStart = true;
        timer = 0;
        if (!chasing()) drawWaypoint();
    }
}

// She stands and looks around for 8 seconds, then goes back to her rounds and sets the trap
// routine going.
void EnemyAIVexmor::search(float dt) {
    if (!startTimerSearch || vexmorLookUnderBed || knockedOut()) return;
    if (VexmorSearching) {
        setAgentSpeed(0);
        if (atRest()) crossFade("Look");
    }
    timerSearch += dt;
    if (timerSearch < 8) return;
    crossFade(moving() ? "Walk" : "idle");
    setWalkSpeed(kPatrolPlayback);
    // This must come before drawWaypoint: newNav removes the noise markers only when she no longer
    // hears one.
    vexmorHearObject = false;
    // During a chase the flags and the timer are left as they are, and the new waypoint and the
    // trap wait.
    if (chasing()) return;
    startTimerSearch = VexmorSearching = false;
    timerSearch = 0;
    if (!vexmorSeeDoor && !vexmorSeeLockedDoor) setAgentSpeed(kPatrolSpeed);
    drawWaypoint();
    startRoutine(dropBearTrap());
    auto* voice = engine::componentOn<VexmorSounds>(vexmorSounds);
    if (!voice) return;
    if (playerInPrison && prisondoorClosed)
        voice->vexmorSkrattar();
    else
        voice->startVexmorSound();
}

// One ray, 5 metres down, serves two purposes: the object's name sets the capture distance, and
// its tag sets the footstep surface. A surface with neither tag keeps the last footstep sound.
void EnemyAIVexmor::groundProbe() {
    auto* physics = engine::PhysicsWorld::of(world());
    if (!physics || !checkGround) return;
    auto hit = physics->raycast(checkGround->position(), {0, -1, 0}, 5, kGroundProbeMask);
    if (!hit) return;
    auto* steps = engine::componentOn<VexmorFootstep>(animationHolder);
    // The reach grows from 4 to 4.5 metres on the stairs and stays so until the ray meets "Golv";
    // other ground in between changes nothing.
    if (hit->object->name == "StairColliderC") {
        if (!seeStairs) {
            seeStairs = true;
            attackDistance = 4.5f;
        }
    } else if (hit->object->name == "Golv" && seeStairs) {
        seeStairs = false;
        attackDistance = 4.0f;
        if (steps) steps->walkGrus = false;
    }
    if (!steps) return;
    if (hit->object->tag == "grus") steps->walkGrus = true;
    if (hit->object->tag == "golv") steps->walkGrus = false;
}

void EnemyAIVexmor::drawWaypoint() {
    number = static_cast<float>(world().random().rangeInclusive(1, 32));
    newNav();
}

// Sets target directly instead of calling drawWaypoint, so it also works while she is knocked out
// and leaves the noise markers untouched.
void EnemyAIVexmor::endChase() {
    huntPlayer = vexmorIsFollow = false;
    seePlayer = seePlayerTimer = false;
    timerSee = 0;
    // Still aimed at him, with the capture's standstill, she would wait all
    // day where she starts: only a chase or a noise moves her on from him.
    number = static_cast<float>(world().random().rangeInclusive(1, 32));
    target = waypoint(waypointFor(number));
    setAgentSpeed(kPatrolSpeed);
}

// Runs for as long as he stays inside her trigger, so target returns to him even if another step
// has replaced it. Hiding stops this at once, although he is still within the trigger.
void EnemyAIVexmor::onTriggerStay(engine::Collider& other) {
    if (!isPlayer(other) || knockedOut() || playerHiding) return;
    playerNearVexmor = true;
    VexmorGonnaSmack = true;
    target = player;
}

// Only the strike flag falls here. playerNearVexmor and target stay, so stepping out of the
// trigger does not by itself shake her off.
void EnemyAIVexmor::onTriggerExit(engine::Collider& other) {
    if (isPlayer(other)) VexmorGonnaSmack = false;
}

// Expects number to be drawn already. Any trap laying in progress loses its hold on her speed, as
// she is sent off again at patrol pace.
void EnemyAIVexmor::newNav() {
    if (knockedOut()) return;
    droppingBeartrap = false;
    // While she still hears a noise its markers must survive, since pursueNoise finds its goal
    // among the objects in the world.
    if (!vexmorHearObject) {
        NPoints.clear();
        for (engine::Object* o : world().findAllWithTag("noiseobject")) {
            NPoints.push_back(o->ref());
            world().destroy(o);
        }
        startRoutine(cleaning());
    }
    setWalkSpeed(kPatrolPlayback);
    if (auto* agent = navComponent.get(); agent && target) agent->setDestination(target->position());
    setAgentSpeed(kPatrolSpeed);
    target = waypoint(waypointFor(number));
}

engine::Routine EnemyAIVexmor::cleaning() {
    co_await engine::seconds(15);
    // Her own routine, so switching her off at the end of a day stops it too.
    if (auto* furniture = engine::componentOn<furnitureControlls>(gameController)) co_await startRoutine(furniture->cleanUp());
}

// Compares the squared speed, which saves a square root: 1e-10 stands for 0.00001 metres per
// second. Without an agent she counts as resting.
bool EnemyAIVexmor::atRest() const {
    auto* agent = navComponent.get();
    if (!agent) return true;
    engine::Vec3 v = agent->velocity();
    return engine::dot(v, v) < 1e-10f;
}

void EnemyAIVexmor::crossFade(const char* clip) {
    if (auto* anim = engine::componentOn<engine::Animation>(animationHolder)) anim->crossFade(clip);
}

// Changes the "Walk" state whether or not it is playing, so the rate also holds for the next time
// it starts.
void EnemyAIVexmor::setWalkSpeed(float playback) {
    auto* anim = engine::componentOn<engine::Animation>(animationHolder);
    if (auto* walk = anim ? anim->state("Walk") : nullptr) walk->speed = playback;
}

void EnemyAIVexmor::setAgentSpeed(float metresPerSecond) {
    if (auto* agent = navComponent.get()) agent->speed = metresPerSecond;
}

// Looks the marker up afresh in every step, so she never holds on to one that has been removed;
// with none left she heads for nav1. At a door only the speed is left alone, so that she does not
// push on while she waits there.
void EnemyAIVexmor::pursueNoise() {
    if (!vexmorHearObject || seePlayer || chasing()) return;
    engine::Object* current = world().find("TempNavObjects(Clone)");
    target = current ? current->ref() : nav1;
    if (!vexmorSeeDoor && !vexmorSeeLockedDoor) setAgentSpeed(vexmorsVarSpeed);
    setWalkSpeed(vexmorsAnimSpeed);
    droppingBeartrap = false;
}

// The whole act takes 12 seconds: 10 of walking on, 1 standing before the trap appears and 1 after
// it. The per-step sequence keeps running during these waits.
engine::Routine EnemyAIVexmor::dropBearTrap() {
    co_await engine::seconds(10);
    // Tested once, after the long wait, because a chase, a knock-out or the sauna may have begun
    // since the search ended.
    if (chasing() || knockedOut() || vexmorInBastu) co_return;
    setAgentSpeed(0);
    // Keeps movementClip from bringing back the walk and patrol speed while she stands over the
    // trap.
    droppingBeartrap = true;
    co_await engine::seconds(1);
    if (bearTrap && bearTrapSP) world().instantiate(bearTrap, bearTrapSP->position(), bearTrapSP->rotation());
    co_await engine::seconds(1);
    droppingBeartrap = false;
    setAgentSpeed(kPatrolSpeed);
    crossFade(moving() ? "Walk" : "idle");
}
