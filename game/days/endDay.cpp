/*
 * Runs the end of the day as one routine with two fixed waits around a fade: 2 s before the black
 * and 3 s behind it, so about 5 s plus the fade. The player, the enemy and the house are put back
 * only after the second wait, with the screen already dark. findLookControl has to come before
 * unfreezePlayer, which uses the look script it links, and the enemy's flags are cleared only
 * after she has been sent home. enDayStart stays raised throughout and is what running() reports.
 */
#include "game/days/endDay.h"

#include <iostream>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/audio/backgroundSound.h"
#include "game/days/playerCaught.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Switch.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/HideButtons.h"

void endDay::describe(engine::Fields& f) {
    DayEndSequence::describe(f);
    f("fadeBlackSpeed", fadeBlackSpeed);
    f("playerHead", playerHead);
    f("swipe", swipe);
    f("coffinButton1", coffinButton1);
    f("coffinButton2", coffinButton2);
    f("carButton", carButton);
    f("trapButtonGUI", trapButtonGUI);
    f("trapButton", trapButton);
    f("trapBar", trapBar);
    f("enDayStart", enDayStart);
    f("Sound1", Sound1);
    f("Sound2", Sound2);
    f("Sound3", Sound3);
    f("prisonDoorTrigger", prisonDoorTrigger);
    f("prisonDoor", prisonDoor);
    f("prisonGaller", prisonGaller);
    f("prisonGallerColliders", prisonGallerColliders);
    f("brunnsvevButton", brunnsvevButton);
    // A call by name starts the routine on this component, so it does not hang on the object that
    // asked for it.
    f.method("EndDay", [this] { startRoutine(EndDay()); });
}

void endDay::showInterstitial() {
    // The ad manager lives on across scenes; without it the day simply goes on.
    if (engine::Behaviour* ads = world().findComponent("AdMAnagerRemote"))
        byTypeName::call(&ads->object(), "AdMAnagerRemote", "showInterstitialCounter");
}

engine::Routine endDay::EndDay() {
    std::clog << "player dead!!!!\n";
    // Turned away before a flag or a sound changes, so the run in progress is not disturbed.
    if (aDayEndRuns()) co_return;
    if (auto* sound = engine::componentOn<backgroundSound>(soundHolder2)) sound->fadeDown = true;
    // Raised before the first wait, so a second start in the same frame already finds this one
    // under way.
    enDayStart = true;
    co_await engine::seconds(2);

    findLookControl();
    fadeUpDownTeddyMusicPlayerCaught();
    setActive(blackScreenTexture, true);
    showInterstitial();
    co_await fadeBlack(0, 0.5f, fadeBlackSpeed);

    if (blackScreen) blackScreen->color.a = 0.5f;
    if (auto* anim = engine::componentOn<engine::Animation>(playerCam)) {
        anim->play("PlayerDie");
        if (auto* s = anim->state("PlayerDie")) s->speed = -50;  // the capture clip runs back to its start
    }
    co_await engine::seconds(3);

    unfreezePlayer();
    sendPlayerAndEnemyHome();
    hideWalkingControls(0);
    setActive(brunnsvevButton, false);
    resetBloodScreen();
    leaveBedHidingPlaces();
    restoreButtonHolders();
    setActive(bastuSteamHolder, false);
    for (const engine::ObjectRef* b : {&coffinButton1, &coffinButton2, &carButton}) leaveHidingPlace(*b);
    setActive(trapButton, true);
    setActive(trapBar, true);
    if (trapButtonGUI) trapButtonGUI->setEnabled(false);
    // Without a brain only the fall flag and the prison cell are skipped; the next day begins all
    // the same.
    if (EnemyAIVexmor* brain = releaseEnemy()) {
        brain->playerFallDeath = false;
        releasePrisonCell(*brain);
    }
    beginNextDay();
    if (auto* sound = engine::componentOn<backgroundSound>(Sound1)) sound->fadeDown = true;
    if (auto* sound = engine::componentOn<backgroundSound>(Sound3)) sound->fadeDown = true;
    if (auto* sound = engine::componentOn<backgroundSound>(Sound2)) sound->fadeUp = true;
    // Lowered after beginNextDay, so further starts are turned away until the next morning has
    // been set going.
    enDayStart = false;
}

// Gives back view and movement. Each component is looked up on its own, so a missing one skips
// just its own part.
void endDay::unfreezePlayer() {
    setActive(playerInBedCam, true);
    if (playerStopscript) playerStopscript->setEnabled(true);
    if (auto* cam = engine::componentOn<engine::Camera>(playerCam)) cam->fieldOfView = 60;
    setActive(swipe, true);
    if (playerCam) playerCam->setLocalRotation({});
    if (auto* move = engine::componentOn<FPSControllerNEW>(Player)) {
        move->forwardSpeed = 5;
        move->backwardSpeed = 4;
        move->sidestepSpeed = 5;
    }
    if (playerHead) playerHead->setLocalRotation({});
    setPlayerTaken(false);
    setDropObject(false);
    if (auto* caught = engine::componentOn<playerCaught>(Player)) {
        caught->soundPlaying = false;
        caught->holdTrapRelease(false);
    }
}

// Changes nothing unless the day ended in the cell: playerInPrison is the condition and is cleared
// first thing after it.
void endDay::releasePrisonCell(EnemyAIVexmor& brain) {
    if (!brain.playerInPrison) return;
    brain.playerInPrison = brain.prisondoorClosed = false;
    setActive(cameraSee, false);
    setActive(prisonDoorTrigger, false);
    // Switches on each collider this object carries, whatever its shape, and leaves its other
    // components alone.
    if (engine::Object* galler = prisonGaller.get())
        for (const auto& c : galler->components())
            if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) collider->setEnabled(true);
    setActive(prisonGallerColliders, false);
    // A set link is not enough: the tag changes only while the world also finds an object by that
    // name.
    if (prisonDoor && world().find("prisonDoor")) prisonDoor->tag = "Untagged";
}
