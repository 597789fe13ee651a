/*
 * Ends the day after a find under a bed, in two stages behind the black screen. The first brings
 * the player out from the bed and marks him as taken for 0.1 s; the second switches him off and
 * puts everything back. The waits add up to 1.7 + 3 + 0.1 = 4.8 s, plus the fade.
 */
#include "game/days/playerCaughtUnderBed.h"

#include "engine/core/World.h"
#include "game/audio/backgroundSound.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Switch.h"

void playerCaughtUnderBed::describe(engine::Fields& f) {
    DayEndSequence::describe(f);
    f("fadeBlackSpeed2", fadeBlackSpeed2);
    f("allBedButtons", allBedButtons);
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

    // The fade ran up to 1; from here the black stands at 0.5, the level at which endDay's fade
    // stops.
    if (blackScreen) blackScreen->color.a = 0.5f;
    if (auto* sound = engine::componentOn<backgroundSound>(soundHolder2)) sound->fadeDown = true;
    co_await engine::seconds(3);

    setActive(allBedButtons, true);
    leaveBedHidingPlaces();
    // Player is on only until the pause below is over, time for his components to meet the taken
    // and drop flags.
    setActive(Player, true);
    setPlayerTaken(true);
    findLookControl();
    if (playerCam) playerCam->setLocalRotation({});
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
    // Repeated after the pause, so a change made while Player was on does not last into the
    // morning.
    setActive(allBedButtons, true);
    setActive(bastuSteamHolder, false);
    leaveBedHidingPlaces();
    if (EnemyAIVexmor* brain = releaseEnemy()) {
        brain->vexmorLookUnderBed = false;
        brain->hidingUnderBed1 = brain->hidingUnderBed2 = brain->hidingUnderBed3 = false;
        brain->playerHidingUnderBed = false;
    }
    beginNextDay();
}
