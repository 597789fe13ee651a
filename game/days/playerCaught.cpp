/*
 * Freezes the player and leads him to the end of the day, by capture or by a fatal fall. While
 * vexmorTakePlayer is set, update starts one faceVexmor routine per frame; each turns the view one
 * step, repeats the freeze and, after its wait, calls startEndDay. These routines overlap, and
 * endDay::EndDay turns away all starts but the first. fallingDead takes the same path once,
 * without the turn. The frozen controls and the soundPlaying flag are put back by
 * endDay::unfreezePlayer.
 */
#include "game/days/playerCaught.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/audio/soundEffects.h"
#include "game/days/endDay.h"
#include "game/days/vexmorRestart.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Switch.h"
#include "game/player/BearTrapRelease.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Footsteps.h"
#include "game/player/LookControl.h"
#include "game/player/playerCrawl.h"
#include "game/player/playerInBeartrap.h"

void playerCaught::describe(engine::Fields& f) {
    f("vexmorTakePlayer", vexmorTakePlayer);
    f("vexmor", vexmor);
    f("vexmorEye", vexmorEye);
    f("playerEye", playerEye);
    f("speed", speed);
    f("joystick", joystick);
    f("swipe", swipe);
    f("duckaKnapp", duckaKnapp);
    f("playerHukaKnapp", playerHukaKnapp);
    f("optionButton", optionButton);
    f("footstepScriptHolder", footstepScriptHolder);
    f("player", player);
    f("dooropener", dooropener);
    f("seeHolder", seeHolder);
    f("removeBar", removeBar);
    f("trapButton", trapButton);
    f("trapBar", trapBar);
    f("playerStop", playerStop);
    f("playerStopscript", playerStopscript);
    f("MainCam", MainCam);
    f("startFOV", startFOV);
    f("stopFOV", stopFOV);
    f("soundHolder", soundHolder);
    f("soundPlaying", soundPlaying);
    f("gameController", gameController);
    f("bedButton1", bedButton1);
    f("bedButton2", bedButton2);
    f("bedButton3", bedButton3);
    f("CoffinButton1", CoffinButton1);
    f("CoffinButton2", CoffinButton2);
    f("CarButton", CarButton);
    f.method("faceVexmor", [this] { startRoutine(faceVexmor()); });
    f.method("fallingDead", [this] { startRoutine(fallingDead()); });
}

void playerCaught::created() {
    engine::Object* cam = world().find("Main Camera");
    playerStop = cam ? cam->ref() : engine::ObjectRef();
    playerStopscript = lookControlOf(cam);
}

// Null when the enemy is not linked or has no brain; callers check for it before use.
EnemyAIVexmor* playerCaught::brain() const {
    return engine::componentOn<EnemyAIVexmor>(vexmor);
}

void playerCaught::update() {
    // While the player object is active he counts as out of hiding, and the flags are cleared
    // every frame. A hiding place must therefore switch the player off for its flag to last.
    if (EnemyAIVexmor* b = brain(); b && player && player->active()) {
        b->playerHidingUnderBed = b->playerHidingInCoffin = b->playerHidingInCoffinBackyard = false;
        b->playerHidingInCar = false;
        b->hidingUnderBed1 = b->hidingUnderBed2 = b->hidingUnderBed3 = false;
        b->hidingInCoffin4 = b->hidingInCoffinBY = b->hidingInCar = false;
    }
    // One beat per frame while she holds him, so the turn spreads over those frames.
    if (vexmorTakePlayer) startRoutine(faceVexmor());
    zoom();
}

// Narrows the view by 100 degrees per second, so going from 60 to 30 takes about 0.3 s. The limit
// is tested before each step, so the last step may end a little below 30. Once stopFOV is up, a
// later request narrows nothing.
void playerCaught::zoom() {
    if (!startFOV) return;
    auto* cam = engine::componentOn<engine::Camera>(playerStop);
    if (!cam) return;
    if (cam->fieldOfView <= 30) {
        stopFOV = true;
        startFOV = false;
    } else if (!stopFOV) {
        cam->fieldOfView -= 100 * world().time().deltaTime;
    }
}

void playerCaught::turnTowardVexmor() {
    if (!vexmorEye || !playerEye) return;
    engine::Vec3 toHer = vexmorEye->position() - playerEye->position();
    // The step is capped by the frame time: at speed 3 and a frame of 0.02 s it is 0.06 radians,
    // about 3.4 degrees, and a half turn takes about one second.
    engine::Vec3 look = engine::rotateTowards(playerEye->forward(), toHer, speed * world().time().deltaTime);
    playerEye->setRotation(engine::Quat::lookRotation(look));
}

// Runs again on each beat of a capture, so every step must be harmless when repeated. A capture
// passes true; the fall passes false and leaves the coffin and car buttons alone.
void playerCaught::freeze(bool allHideButtons) {
    if (auto* steps = engine::componentOn<Footsteps>(footstepScriptHolder)) steps->stopwalk();
    if (auto* move = engine::componentOn<FPSControllerNEW>(player))
        move->forwardSpeed = move->backwardSpeed = move->sidestepSpeed = 0;
    for (const engine::ObjectRef* o : {&joystick, &swipe, &duckaKnapp, &optionButton}) setActive(*o, false);
    if (playerStopscript) playerStopscript->setEnabled(false);
    setActive(trapButton, false);
    // Empties the bar so that a half-finished release from a trap does not carry over.
    if (removeBar) removeBar->fillAmount = 0;
    setActive(trapBar, false);
    for (const engine::ObjectRef* b : {&bedButton1, &bedButton2, &bedButton3}) setActive(*b, false);
    if (allHideButtons)
        for (const engine::ObjectRef* b : {&CoffinButton1, &CoffinButton2, &CarButton}) setActive(*b, false);
    byTypeName::set(dooropener.get(), "openDoors", "playerTaken", "true");
    byTypeName::set(seeHolder.get(), "pickUp", "playerTaken", "true");
    holdTrapRelease(true);
    byTypeName::set(seeHolder.get(), "pickUp", "dropObject", "true");
}

void playerCaught::holdTrapRelease(bool taken) {
    if (auto* release = engine::componentOn<removeBeartrap>(trapButton)) release->setPlayerTaken(taken);
}

void playerCaught::playDeathClip() {
    auto* anim = engine::componentOn<engine::Animation>(MainCam);
    if (!anim) return;
    // EndDay leaves this clip at speed -50 to rewind it. Without the reset to 1, the next death
    // would play backwards.
    if (auto* s = anim->state("PlayerDie")) s->speed = 1;
    anim->crossFade("PlayerDie");
}

void playerCaught::startEndDay() {
    // Lowered first, so that update starts no further beats.
    vexmorTakePlayer = false;
    // The routine is started on endDay, not here: EndDay switches the player object off partway
    // through, and a routine running on the player would end with it.
    if (auto* end = engine::componentOn<endDay>(gameController)) end->startRoutine(end->EndDay());
}

// Ends the day 0.2 s after the beat began, or 1 s after it when playerCaughtLastTime is set. At 60
// frames per second about 12 beats have started in the short case before the first one finishes.
engine::Routine playerCaught::faceVexmor() {
    turnTowardVexmor();
    freeze(true);
    // Only the first beat of a capture plays the sound, as the flag stays up until the day end
    // lowers it.
    if (!soundPlaying) {
        soundPlaying = true;
        if (auto* sounds = engine::componentOn<soundEffects>(soundHolder)) sounds->play("playerCaught");
    }
    EnemyAIVexmor* b = brain();
    if (b && b->playerCaughtLastTime) {
        co_await engine::seconds(0.8);
        // Undoes the capture zoom, so the death clip plays at the normal field of view.
        if (auto* cam = engine::componentOn<engine::Camera>(playerStop)) cam->fieldOfView = 60;
        playDeathClip();
    }
    co_await engine::seconds(0.2);
    startEndDay();
}

// Started once per fall, not once per frame. It stands a crawling player up and plays the death
// clip at once, without the 0.8 s that a last capture waits.
engine::Routine playerCaught::fallingDead() {
    freeze(false);
    if (auto* overlay = engine::componentOn<playerInBeartrap>(gameController)) overlay->playerHit();
    if (auto* crawl = engine::componentOn<playerCrawl>(playerHukaKnapp)) crawl->standUp();
    playDeathClip();
    // She lies knocked out: she comes back at once rather than after her time.
    EnemyAIVexmor* b = brain();
    if (b && b->ragdollSpawn)
        if (auto* restart = engine::componentOn<vexmorRestart>(gameController)) restart->playerFallDead = true;
    co_await engine::seconds(0.2);
    startEndDay();
}
