#include "game/days/playerCaughtUnderBed.h"

#include "engine/core/World.h"
#include "game/audio/backgroundSound.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Switch.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/HideButtons.h"

void playerCaughtUnderBed::describe(engine::Fields& f) {
    DayEndSequence::describe(f);
    f("fadeBlackSpeed2", fadeBlackSpeed2);
    f("allBedButtons", allBedButtons);
    f("bedCam1Holder", bedCam1Holder);
    f("bedCam2Holder", bedCam2Holder);
    f("bedCam3Holder", bedCam3Holder);
    f("bedCam1", bedCam1);
    f("bedCam2", bedCam2);
    f("bedCam3", bedCam3);
    f("dropButton", dropButton);
    f.method("EndDayUnderBed", [this] { EndDayUnderBed(); });
}

void playerCaughtUnderBed::EndDayUnderBed() {
    // The enemy asks again at every step she stays at the bed.
    if (!aDayEndRuns()) m_running = startRoutine(underBedSequence());
}

engine::Routine playerCaughtUnderBed::underBedSequence() {
    co_await engine::seconds(1.7);
    fadeUpDownTeddyMusicPlayerCaught();
    setActive(blackScreenTexture, true);
    co_await fadeBlack(0, 1, fadeBlackSpeed2);

    if (blackScreen) blackScreen->color.a = 0.5f;
    if (auto* sound = engine::componentOn<backgroundSound>(soundHolder2)) sound->fadeDown = true;
    co_await engine::seconds(3);

    setActive(allBedButtons, true);
    leaveBedViews();
    setActive(Player, true);
    setPlayerTaken(true);
    findLookControl();
    if (playerCam) playerCam->localRotation = {};
    setDropObject(true);
    co_await engine::seconds(0.1);

    setPlayerTaken(false);
    setActive(Player, false);
    restoreButtonHolders();
    setActive(dropButton, false);
    setActive(playerInBedCam, true);
    sendPlayerAndEnemyHome();
    hideWalkingControls(0.5f);
    resetBloodScreen();
    setActive(allBedButtons, true);
    setActive(bastuSteamHolder, false);
    leaveBedViews();
    if (EnemyAIVexmor* brain = releaseEnemy()) {
        brain->vexmorLookUnderBed = false;
        brain->hidingUnderBed1 = brain->hidingUnderBed2 = brain->hidingUnderBed3 = false;
        brain->playerHidingUnderBed = false;
    }
    beginNextDay();
}

void playerCaughtUnderBed::leaveBedViews() {
    struct BedView {
        const engine::ObjectRef& holder;
        const engine::ObjectRef& camera;
        const char* eyes;
        float yaw;
    };
    const BedView views[] = {{bedCam1Holder, bedCam1, "bedEyes", -90},
                             {bedCam2Holder, bedCam2, "bedEyes2", 90},
                             {bedCam3Holder, bedCam3, "bedEyes3", 270}};
    for (const BedView& v : views) {
        if (!v.holder || !v.holder->active()) continue;
        byTypeName::set(v.camera.get(), v.eyes, "lookAtVexmor", "false");
        // The bed view's look control is the one on its own camera object.
        if (auto* look = engine::componentOn<CameraFollowExample>(v.camera)) look->setEnabled(true);
        if (v.camera) v.camera->setLocalEulerAngles({0, v.yaw, 0});
        v.holder->setActive(false);
    }
    for (const engine::ObjectRef* b : {&bedButton1, &bedButton2, &bedButton3})
        if (*b && (*b)->active()) leaveHidingPlace(*b);
}
