/*
 * Decides which extra locks the exit door gets and whether the house key opens it. update places
 * the locks for the difficulty until decided() returns true; on Easy that can wait for a quick
 * player. useHouseKey starts openExitdoor, which checks the lock flags against the same options,
 * then either shows a message or stops the player and the enemy, fades and loads the end scene.
 * Flags such as lampa1ok are only read here.
 */
#include "game/days/CheckExitDoor.h"

#include "engine/core/World.h"
#include "game/audio/soundEffects.h"
#include "game/days/VexmorGoneText.h"
#include "game/days/startNewDay.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Fade.h"
#include "game/frame/Switch.h"
#include "game/items/pickUp.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Footsteps.h"
#include "game/player/LookControl.h"

using game::Difficulty;

void CheckExitDoor::describe(engine::Fields& f) {
    f("blackScreen", blackScreen);
    f("blackScreenTexture", blackScreenTexture);
    f("fadeBlackSpeed", fadeBlackSpeed);
    f("Vexmor", Vexmor);
    f("player", player);
    f("playerStop", playerStop);
    f("playerStopscript", playerStopscript);
    f("swipe", swipe);
    f("joystick", joystick);
    f("crouchButton", crouchButton);
    f("footstepScriptHolder", footstepScriptHolder);
    f("removeBar", removeBar);
    f("trapButton", trapButton);
    f("trapBar", trapBar);
    f("dooropener", dooropener);
    f("seeHolder", seeHolder);
    f("soundHolder", soundHolder);
    f("lampa1ok", lampa1ok);
    f("lampa2ok", lampa2ok);
    f("planka1Bort", planka1Bort);
    f("planka2Bort", planka2Bort);
    f("hangLockBort", hangLockBort);
    f("DpadlockBort", DpadlockBort);
    f("batteryLockOk", batteryLockOk);
    f("extremeLockOk", extremeLockOk);
    f("counter", counter);
    f("CantopenDoorYetText", CantopenDoorYetText);
    f("gameController", gameController);
    f("ELtimer", ELtimer);
    f("startTimer", startTimer);
    f("extraLockOK", extraLockOK);
    f("extraLock", extraLock);
    f("extraLockHard", extraLockHard);
    f("extraLockExtreme", extraLockExtreme);
    f("extraLockPlaced", extraLockPlaced);
    f("padlockCodePL1", padlockCodePL1);
    f("padlockCodePL2", padlockCodePL2);
    f("padlockCodePL3", padlockCodePL3);
    f("padlockCodePL4", padlockCodePL4);
    f("padlockCodePL5", padlockCodePL5);
    f("battery1", battery1);
    f("battery2", battery2);
    f("battery3", battery3);
    f("battery4", battery4);
    f("battery5", battery5);
    f("easyDiff", easyDiff);
    f("normalDiff", normalDiff);
    f("hardDiff", hardDiff);
    f("extremeDiff", extremeDiff);
    f("ExtraLockOnDoorText", ExtraLockOnDoorText);
    f.method("ExtralockTimer", [this] { ExtralockTimer(); });
    f.method("ExtralockTimerHard", [this] { ExtralockTimerHard(); });
    // The bound name openExitdoor leads to useHouseKey and not to the routine of that name, so
    // that bound calls pass the m_escaping check.
    f.method("openExitdoor", [this] { useHouseKey(); });
}

// Read once, so the locks placed and the locks asked for at the door always
// agree. A damaged store cannot ask for a lock whose code or battery never
// appeared: a bad difficulty plays as Normal, a bad group is drawn afresh.
void CheckExitDoor::readOptions() {
    if (m_optionsRead) return;
    m_optionsRead = true;
    engine::SettingsStore& settings = world().settings();
    m_difficulty = game::readDifficulty(settings);
    m_twoLocks = settings.getInt("twoLocksOnOff") == 1;
    int stored = settings.getInt("randomNR");
    // A stored 3 is kept, while 0 or 7 is replaced by a draw. The code and the battery share
    // m_place, so they come from the same group.
    m_place = stored >= 1 && stored <= 5 ? stored : world().random().rangeInclusive(1, 5);
}

void CheckExitDoor::ExtralockTimer() {
    readOptions();
    extraLockPlaced = true;
    setActive(extraLock, true);
    // The stored group has already moved on to the next game's: 1 means PL2.
    const engine::ObjectRef* codes[] = {&padlockCodePL1, &padlockCodePL2, &padlockCodePL3, &padlockCodePL4,
                                        &padlockCodePL5};
    // The remainder keeps the index inside the array and wraps the last group: 4 gives PL5, and 5
    // gives index 0, PL1.
    setActive(*codes[m_place % 5], true);
}

void CheckExitDoor::ExtralockTimerHard() {
    readOptions();
    setActive(extraLockHard, true);
    const engine::ObjectRef* batteries[] = {&battery1, &battery2, &battery3, &battery4, &battery5};
    setActive(*batteries[m_place % 5], true);
}

void CheckExitDoor::placeExtremeLock() {
    // This lock has no item that depends on m_place, so only the lock itself is switched on.
    setActive(extraLockExtreme, true);
}

void CheckExitDoor::update() {
    // Without this exit the locks would be set active again in every frame.
    if (decided()) return;
    readOptions();
    placeExtraLocks();
}

void CheckExitDoor::placeExtraLocks() {
    // Normal gets the code padlock, Hard adds the battery lock and Extreme the extreme lock as
    // well. With m_twoLocks, Easy and Normal get all three and Hard gains the extreme lock.
    // allLocksGone must ask for the same set, so change both together.
    switch (m_difficulty) {
        case Difficulty::Normal:
            normalDiff = true;
            if (m_twoLocks) {
                ExtralockTimerHard();
                placeExtremeLock();
            }
            ExtralockTimer();
            break;
        case Difficulty::Easy:
            if (!m_twoLocks) {
                // easyRule counts time frame by frame, so easyDiff is not raised here but by
                // easyRule itself, once the padlock is placed.
                easyRule();
                break;
            }
            ExtralockTimerHard();
            placeExtremeLock();
            ExtralockTimer();
            easyDiff = true;
            break;
        case Difficulty::Hard:
            hardDiff = true;
            if (m_twoLocks) placeExtremeLock();
            ExtralockTimer();
            ExtralockTimerHard();
            break;
        case Difficulty::Extreme:
            extremeDiff = true;
            ExtralockTimer();
            ExtralockTimerHard();
            placeExtremeLock();
            break;
    }
}

// A quick player on Easy (three locks within the first two days) finds a code
// padlock added to the door a little later.
void CheckExitDoor::easyRule() {
    auto* days = engine::componentOn<startNewDay>(gameController);
    // Without a startNewDay the day counts as 0, so the rule can still apply.
    float day = days ? days->daysCounter : 0;
    // extraLockOK latches the condition: the timer starts once and runs on even if the day reaches
    // 3 meanwhile.
    if (static_cast<int>(counter) >= 3 && day < 3 && !extraLockOK) {
        extraLockOK = true;
        startTimer = true;
    }
    if (!startTimer) return;
    ELtimer += world().time().deltaTime;
    if (ELtimer < 15) return;
    // Lowering the flag makes the part below run once, as extraLockOK keeps the test above from
    // raising it again.
    startTimer = false;
    if (auto* text = engine::componentOn<VexmorGoneText>(ExtraLockOnDoorText)) text->textOnOff = true;
    ExtralockTimer();
    easyDiff = true;
}

bool CheckExitDoor::allLocksGone() {
    // The key may be used before the first update, and the rules below need the difficulty and the
    // lock option.
    readOptions();
    bool base = lampa1ok && lampa2ok && planka1Bort && planka2Bort && hangLockBort;
    // extraLockPlaced is part of this, so where a level demands the full set, the door stays shut
    // until the padlock has been placed.
    bool all = base && extraLockPlaced && DpadlockBort && batteryLockOk;
    switch (m_difficulty) {
        case Difficulty::Extreme:
            return all && extremeLockOk;
        case Difficulty::Hard:
            return all && (extremeLockOk || !m_twoLocks);
        case Difficulty::Normal:
        case Difficulty::Easy:
            if (m_twoLocks) return all && extremeLockOk;
            // A padlock that was not placed is not asked for: a slow player on Easy needs only the
            // base set, one who got the late padlock must remove it too.
            return base && (DpadlockBort || !extraLockPlaced);
    }
    // Reached only if m_difficulty holds none of the four values; the door then stays shut.
    return false;
}

engine::RoutineHandle CheckExitDoor::Fade(float startLevel, float endLevel, float /*duration*/) {
    // The pace comes from fadeBlackSpeed; the duration a caller passes has no effect.
    return startRoutine(fadeAlpha(world(), blackScreen, startLevel, endLevel, fadeBlackSpeed));
}

void CheckExitDoor::useHouseKey() {
    // m_escaping rises only after the locks have passed, so a refused try can be repeated, while
    // further calls during the escape are dropped.
    if (m_escaping) return;
    startRoutine(openExitdoor());
}

// The hands keep working: the message goes away on their own hint timer.
void CheckExitDoor::cantOpenYet() {
    setActive(CantopenDoorYetText, true);
    if (auto* hands = engine::componentOn<pickUp>(seeHolder)) {
        hands->textTimerOnOff = true;
        // Starting from 0 keeps this message from inheriting time already counted for an earlier
        // hint.
        hands->textTimer = 0;
    }
}

void CheckExitDoor::stopThePlayer() {
    engine::Object* cam = world().find("Main Camera");
    playerStop = cam ? cam->ref() : engine::ObjectRef();
    playerStopscript = lookControlOf(cam);
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(Vexmor)) brain->setEnabled(false);
    if (auto* steps = engine::componentOn<Footsteps>(footstepScriptHolder)) steps->stopwalk();
    if (auto* move = engine::componentOn<FPSControllerNEW>(player))
        move->forwardSpeed = move->backwardSpeed = move->sidestepSpeed = 0;
    if (playerStopscript) playerStopscript->setEnabled(false);
    for (const engine::ObjectRef* o : {&swipe, &joystick, &crouchButton, &trapButton}) setActive(*o, false);
    if (removeBar) removeBar->fillAmount = 0;
    setActive(trapBar, false);
    // openDoors is reached by its type and field names as text, so the compiler will not notice a
    // rename there.
    byTypeName::set(dooropener.get(), "openDoors", "playerTaken", "true");
    if (auto* hands = engine::componentOn<pickUp>(seeHolder)) hands->playerTaken = true;
}

engine::Routine CheckExitDoor::openExitdoor() {
    if (!allLocksGone()) {
        cantOpenYet();
        co_return;
    }
    // Set before the first wait, since useHouseKey can be called again while this routine is
    // suspended.
    m_escaping = true;
    stopThePlayer();
    setActive(blackScreenTexture, true);
    if (auto* sounds = engine::componentOn<soundEffects>(soundHolder)) sounds->play("openExitDoor");
    co_await Fade(0, 0.5f, 1);
    // Sets the exact end level, whatever alpha the fade stopped at.
    if (blackScreen) blackScreen->color.a = 0.5f;
    co_await engine::seconds(5);
    world().loadScene("EndScene");
}
