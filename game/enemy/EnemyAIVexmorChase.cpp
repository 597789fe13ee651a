/*
 * Turns what the eye reports in seePlayer into a chase, and ends that chase by capture, by loss of
 * sight or at a hiding place. A sighting raises huntPlayer and vexmorIsFollow and aims her at the
 * player; five seconds without sight drop both and hand over to the search. When he hides in view,
 * her target becomes a point at the hiding place, and an inspection of three seconds close to it
 * leads to Playercaught or to the under-bed end of the day. The steps talk to each other through
 * the shared flags and timers, so their order within a physics step matters.
 */
#include "game/enemy/EnemyAIVexmor.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/audio/OneShotSounds.h"
#include "game/days/playerCaughtUnderBed.h"
#include "game/frame/ByTypeName.h"

// The chase half of her brain: sighting, losing the player, the capture test,
// the hiding-place inspections, and the turns that keep her facing him.

void EnemyAIVexmor::chaseStart() {
    // The teddy starts a chase without any sighting. While he carries it timerSee returns to 0 on
    // each step, so loseThePlayer does not reach its five seconds.
    if ((seePlayer || playerHaveTeddy) && !vexmorLookUnderBed && !knockedOut()) {
        vexmorHearObject = false;
        timerSee = 0;
        safeTimer = 0;
        if (!huntPlayer) {
            huntPlayer = true;
            if (!chasing()) {
                vexmorIsFollow = true;
                followPlayer();
            }
        }
    }
    if (chasing() && !knockedOut()) {
        if (seePlayer) {
            seePlayerTimer = false;
            timerSee = 0;
            safeTimer = 0;
        } else {
            seePlayerTimer = true;
        }
    }
}

void EnemyAIVexmor::loseThePlayer(float dt) {
    if (!seePlayerTimer || knockedOut()) return;
    timerSee += dt;
    // Clearing huntPlayer as well as vexmorIsFollow is what lets chaseStart begin a new chase at
    // the next sighting. The two search flags stay up until followPlayer or the search itself
    // lowers them.
    if (timerSee >= 5) {
        seePlayerTimer = vexmorIsFollow = huntPlayer = false;
        timerSee = 0;
        safeTimer = 0;
        startTimerSearch = VexmorSearching = true;
    }
}

void EnemyAIVexmor::captureTest() {
    // A player under a bed is left to the bed inspection: catching him here
    // would start a capture that the under-bed end of day never finishes.
    bool hidden = playerHidingInCoffin || playerHidingInCoffinBackyard || playerHidingInCar || playerHidingUnderBed;
    // playerGetCaught is both tested and raised here, so the following steps do not start a second
    // Playercaught while the first is still waiting out its blow. Coffins and the car are left to
    // inspectHidingPlace, which starts the same routine.
    if (distance < attackDistance && seePlayer && !vexmorLookUnderBed && !hidden && !knockedOut() && !playerInHole &&
        !playerGetCaught) {
        playerGetCaught = true;
        attackingPlayer = true;
        startRoutine(Playercaught());
        if (playerPos) lookAt(playerPos->position());
    }
}

void EnemyAIVexmor::inspectHidingPlace(float dt) {
    bool* hiding[] = {&playerHidingUnderBed, &playerHidingInCoffin, &playerHidingInCoffinBackyard, &playerHidingInCar};
    bool* flag = nullptr;
    for (bool* h : hiding)
        if (*h) {
            flag = h;
            break;
        }
    if (!(distanceWaypoint < 4 && chasing() && flag)) {
        // Once he has left his hiding place this undoes redirectToHidingPlace: the target goes
        // back to the player himself. With a hiding flag up but the target still 4 metres or more
        // away, she simply walks on.
        if (!flag && chasing()) followPlayer();
        return;
    }
    bool underBed = flag == &playerHidingUnderBed;
    if (underBed && !vexmorLookUnderBed && moving()) crossFade("idle");
    setAgentSpeed(0);
    facePlayerBed();
    if (!underBed && moving()) crossFade("idle");
    // timerBed stands still once she looks under the bed. It was set to 0 just before, so the next
    // line returns from then on and the under-bed ending starts once.
    if (!vexmorLookUnderBed) timerBed += dt;
    if (timerBed < 3 || !*flag) return;
    if (auto* o = optionButton.get()) o->setActive(false);
    timerBed = 0;
    safeTimer = 0;
    // Playercaught drags him out of a coffin or the car and hands him over. It returns at once for
    // a player under a bed, so that case must go through EndDayUnderBed below.
    if (!underBed) {
        if (auto* o = allBedButtons.get()) o->setActive(false);
        startRoutine(Playercaught());
        return;
    }
    crossFade("lookBed");
    vexmorLookUnderBed = true;
    if (auto* o = allBedButtons.get()) o->setActive(false);
    const bool beds[] = {hidingUnderBed1, hidingUnderBed2, hidingUnderBed3};
    const engine::ObjectRef* cams[] = {&bedCam1, &bedCam2, &bedCam3};
    const engine::ObjectRef* sounds[] = {&soundHolder1, &soundHolder2, &soundHolder3};
    const char* eyes[] = {"bedEyes", "bedEyes2", "bedEyes3"};
    for (int i = 0; i < 3; ++i) {
        if (!beds[i]) continue;
        byTypeName::set(cams[i]->get(), eyes[i], "lookAtVexmor", "true");
        if (!soundPlaying) {
            soundPlaying = true;
            if (auto* bed = engine::componentOn<soundEffectsBeds>(*sounds[i])) bed->playerCaught();
        }
    }
    if (auto* underBed = engine::componentOn<playerCaughtUnderBed>(gameController)) underBed->EndDayUnderBed();
    soundPlaying = false;
}

void EnemyAIVexmor::redirectToHidingPlace() {
    if (!seePlayer || !chasing()) return;
    if (playerHidingUnderBed) {
        if (hidingUnderBed1) target = bedtargetTemp1;
        if (hidingUnderBed2) target = bedtargetTemp2;
        if (hidingUnderBed3) target = bedtargetTemp3;
        // With seePlayer down the bed redirect is not repeated until the eye raises it again, and
        // loseThePlayer may start its count. The stopping distance of 2 lies within the 4 metres
        // at which the inspection begins.
        seePlayer = false;
        if (auto* agent = navComponent.get()) agent->stoppingDistance = 2;
        droppingBeartrap = false;
    } else if (playerHidingInCoffin) {
        target = coffintargetTemp4;
    } else if (playerHidingInCoffinBackyard) {
        target = coffintargetTempBY;
    } else if (playerHidingInCar) {
        target = cartargetTemp;
    }
}

void EnemyAIVexmor::VexmorDecisions() {
    if (knockedOut()) return;
    if (chasing()) {
        // Between 4 and 6 metres neither branch acts, so playerNearVexmor keeps its value and does
        // not flicker at a single limit. At 5 metres, for example, she neither turns here nor
        // forgets that he is near.
        if (distance < 4)
            facePlayer();
        else if (distance > 6)
            playerNearVexmor = false;
    } else if (distance > 6 && target.get() != player.get() && !VexmorGonnaSmack) {
        playerNearVexmor = false;
    }
}

void EnemyAIVexmor::facePlayer() {
    if (!knockedOut() && target) turnToward(target->position());
}

void EnemyAIVexmor::facePlayerBed() {
    const std::pair<bool, const engine::ObjectRef*> places[] = {
        {hidingUnderBed1, &bedtargetTemp1},   {hidingUnderBed2, &bedtargetTemp2}, {hidingUnderBed3, &bedtargetTemp3},
        {hidingInCoffin4, &coffintargetTemp4}, {hidingInCoffinBY, &coffintargetTempBY}, {hidingInCar, &cartargetTemp}};
    // The places are taken in table order and lookAt turns her at once, so with several flags up
    // the last one decides where she faces.
    for (auto [set, point] : places) {
        if (!set || !*point) continue;
        engine::Vec3 p = (*point)->position();
        engine::Vec3 before = p - object().position();
        lookAt(p);
        turnAlong(before);
    }
}

void EnemyAIVexmor::turnToward(engine::Vec3 point) { turnAlong(point - object().position()); }

void EnemyAIVexmor::turnAlong(engine::Vec3 direction) {
    // At the default speed of 3 and a step of 0.02 s this is 0.06 radians, about 3.4 degrees, so a
    // half turn takes roughly a second.
    float step = speed * world().time().deltaTime;
    engine::Vec3 forward = engine::rotateTowards(object().forward(), direction, step);
    object().setRotation(engine::Quat::lookRotation(forward));
}

void EnemyAIVexmor::lookAt(engine::Vec3 point) {
    engine::Vec3 d = point - object().position();
    // A point at her own position gives no direction to look in, so she keeps her rotation.
    if (d.length() > 0) object().setRotation(engine::Quat::lookRotation(d));
}

// Sets speed, clip and target for a chase and cancels a search or a trap drop. It does not raise
// vexmorIsFollow; chaseStart does that before calling.
void EnemyAIVexmor::followPlayer() {
    if (knockedOut()) return;
    droppingBeartrap = false;
    setAgentSpeed(vexmorsVarSpeed);
    if (auto* agent = navComponent.get()) agent->stoppingDistance = 2;
    crossFade(moving() ? "Walk" : "idle");
    setWalkSpeed(vexmorsAnimSpeed);
    startTimerSearch = VexmorSearching = false;
    timerSearch = 0;
    target = player;
}
