/*
 * Supplies the steps from which a day's end is put together: fading to black, taking the controls
 * away, sending player and enemy back to their start places, ending the chase and starting the
 * next morning. The steps share the object references bound in describe(), and they pass over most
 * targets that are not set. Other game scripts are reached either as typed components or, through
 * byTypeName, by type and field names in text. The methods do not check the order they are called
 * in, so that is up to the caller.
 */
#include "game/days/DayEndSequence.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "game/audio/Music.h"
#include "game/days/resetDay.h"
#include "game/days/startNewDay.h"
#include "game/days/vexmorRestart.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Fade.h"
#include "game/frame/Switch.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/HideButtons.h"
#include "game/player/LookControl.h"
#include "game/player/bedEyes.h"
#include "game/world/cameraSeeTrigger.h"
#include "game/world/furnitureControlls.h"

void DayEndSequence::describe(engine::Fields& f) {
    f("blackScreen", blackScreen);
    f("blackScreenTexture", blackScreenTexture);
    f("daysCountHolder", daysCountHolder);
    f("playerBedAnim", playerBedAnim);
    f("playerInBedCam", playerInBedCam);
    f("Vexmor", Vexmor);
    f("Player", Player);
    f("PlayerStartPos", PlayerStartPos);
    f("VexmorStartPos", VexmorStartPos);
    f("playerCam", playerCam);
    f("joystick", joystick);
    f("joystickTexture", joystickTexture);
    f("joystickRingTexture", joystickRingTexture);
    f("crouchButton", crouchButton);
    f("optionButton", optionButton);
    f("mittPrick", mittPrick);
    f("furnitureHolder", furnitureHolder);
    f("bloodScreen", bloodScreen);
    f("bloodScreenTexture", bloodScreenTexture);
    f("playerStop", playerStop);
    f("playerStopscript", playerStopscript);
    f("DoorHolder", DoorHolder);
    f("PickUpHolder", PickUpHolder);
    f("dropButtonHolder", dropButtonHolder);
    f("shootButtonHolder", shootButtonHolder);
    f("shootGunButtonHolder", shootGunButtonHolder);
    f("soundHolder2", soundHolder2);
    f("teddyMusicHolder", teddyMusicHolder);
    f("bastuSteamHolder", bastuSteamHolder);
    f("cameraSee", cameraSee);
    f("bedButton1", bedButton1);
    f("bedButton2", bedButton2);
    f("bedButton3", bedButton3);
    f("bedCam1Holder", bedCam1Holder);
    f("bedCam2Holder", bedCam2Holder);
    f("bedCam3Holder", bedCam3Holder);
    f("bedCam1", bedCam1);
    f("bedCam2", bedCam2);
    f("bedCam3", bedCam3);
    // The one operation here that can also be called by name; beginNextDay() calls it directly.
    f.method("beartrapDestroy", [this] { beartrapDestroy(); });
}

void DayEndSequence::beartrapDestroy() {
    for (engine::Object* trap : world().findAllWithTag("BearTrapActivated")) world().destroy(trap);
}

// Goes through every component on this object, this one included, so sequences that share an
// object notice each other's run. One on another object is not seen.
bool DayEndSequence::aDayEndRuns() const {
    for (const auto& c : object().components())
        if (auto* end = dynamic_cast<const DayEndSequence*>(c.get()); end && end->running()) return true;
    return false;
}

// Returns as soon as the fade has started; the handle stands for the routine that carries it on.
engine::RoutineHandle DayEndSequence::fadeBlack(float from, float to, float speed) {
    return startRoutine(fadeAlpha(world(), blackScreen, from, to, speed));
}

// Looks the camera up afresh on each call. Without a "Main Camera", playerStop becomes an empty
// reference instead of keeping the old one.
void DayEndSequence::findLookControl() {
    engine::Object* cam = world().find("Main Camera");
    playerStop = cam ? cam->ref() : engine::ObjectRef();
    playerStopscript = lookControlOf(cam);
    if (playerStopscript) playerStopscript->rotationx = 0;
}

// Both components get the same value, so doors and pick-ups agree on it. Type, field and value are
// plain text here, so the compiler does not notice when one of them is renamed.
void DayEndSequence::setPlayerTaken(bool taken) {
    const char* value = taken ? "true" : "false";
    byTypeName::set(DoorHolder.get(), "openDoors", "playerTaken", value);
    byTypeName::set(PickUpHolder.get(), "pickUp", "playerTaken", value);
}

void DayEndSequence::setDropObject(bool drop) {
    byTypeName::set(PickUpHolder.get(), "pickUp", "dropObject", drop ? "true" : "false");
}

// Leaves the player inactive, so the caller has to switch it on again, while the enemy ends up
// active. The enemy gets only a position and keeps its rotation; with no VexmorStartPos it is
// still switched off and on where it stands.
void DayEndSequence::sendPlayerAndEnemyHome() {
    setActive(Player, false);
    if (Player && PlayerStartPos) {
        Player->setPosition(PlayerStartPos->position());
        Player->setRotation(PlayerStartPos->rotation());
    }
    setActive(Vexmor, false);
    if (Vexmor && VexmorStartPos) Vexmor->setPosition(VexmorStartPos->position());
    setActive(Vexmor, true);
}

void DayEndSequence::hideWalkingControls(float joystickAlpha) {
    if (joystickTexture) joystickTexture->color.a = joystickAlpha;
    if (joystickRingTexture) joystickRingTexture->color.a = joystickAlpha;
    setActive(joystick, false);
    setActive(crouchButton, false);
    setActive(optionButton, false);
}

// Ends with the blood screen hidden, whatever its state was before. On a ScreenPicture, whose
// colour is a 2x tint, alpha 0.5 is fully opaque.
void DayEndSequence::resetBloodScreen() {
    setActive(bloodScreen, true);
    if (bloodScreenTexture) bloodScreenTexture->color.a = 0.5f;
    setActive(bloodScreen, false);
}

void DayEndSequence::restoreButtonHolders() {
    setActive(dropButtonHolder, true);
    setActive(shootButtonHolder, true);
    setActive(shootGunButtonHolder, true);
}

// The returned brain is disabled, and whoever starts the next day has to enable it again. Without
// a brain the result is nullptr and the knock-out is left as it was.
EnemyAIVexmor* DayEndSequence::releaseEnemy() {
    auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor);
    if (!brain) return nullptr;
    brain->playerGetCaught = brain->attackingPlayer = false;
    // The whole chase ends, or she runs for the bed again next morning.
    brain->endChase();
    brain->setEnabled(false);
    brain->playerInHole = false;
    // vexmorRestart is looked for on this object, not on the enemy.
    if (auto* restart = object().getComponent<vexmorRestart>()) restart->knockOutEndsWithTheDay();
    return brain;
}

void DayEndSequence::beginNextDay() {
    // The camera's noise sequence would go on ringing into the next morning.
    if (auto* camera = engine::componentOn<cameraSeeTrigger>(cameraSee)) camera->stopNoiseSequence();
    setActive(mittPrick, false);
    if (auto* anim = engine::componentOn<engine::Animation>(playerBedAnim)) {
        anim->play("PlayerInBed");
        // A negative speed runs the clip backwards, here at fifty times its pace: 2 seconds of
        // clip pass in 0.04 seconds.
        if (auto* s = anim->state("PlayerInBed")) s->speed = -50;
    }
    // The routine is started on the furniture component, not on this one, so it belongs to that
    // component.
    if (auto* furniture = engine::componentOn<furnitureControlls>(furnitureHolder))
        furniture->startRoutine(furniture->cleanUp());
    if (auto* days = engine::componentOn<startNewDay>(daysCountHolder)) days->startRoutine(days->newDay());
    if (auto* house = engine::componentOn<resetDay>(daysCountHolder)) house->resetDays();
    beartrapDestroy();
    setDropObject(false);
}

void DayEndSequence::fadeUpDownTeddyMusicPlayerCaught() {
    if (auto* music = engine::componentOn<fadeUpDownTeddyMusic>(teddyMusicHolder)) music->playerCaught = true;
}

// Resets all three beds, whichever one the player hid under, so the caller need not know which it
// was.
void DayEndSequence::leaveBedHidingPlaces() {
    struct BedPlace {
        const engine::ObjectRef& holder;
        const engine::ObjectRef& camera;
        const engine::ObjectRef& button;
        float yaw;
    };
    // The yaws are local to each camera's parent. 270 is -90 plus a full turn, so the first and
    // third cameras get the same local heading and the second the opposite one.
    const BedPlace beds[] = {{bedCam1Holder, bedCam1, bedButton1, -90},
                             {bedCam2Holder, bedCam2, bedButton2, 90},
                             {bedCam3Holder, bedCam3, bedButton3, 270}};
    for (const BedPlace& b : beds) {
        if (auto* eyes = engine::componentOn<BedView>(b.camera)) eyes->lookAtVexmor = false;
        // The bed view's look control is the one on its own camera object.
        if (auto* look = engine::componentOn<CameraFollowExample>(b.camera)) look->setEnabled(true);
        if (b.camera) b.camera->setLocalEulerAngles({0, b.yaw, 0});
        setActive(b.holder, false);
        leaveHidingPlace(b.button);
    }
}
