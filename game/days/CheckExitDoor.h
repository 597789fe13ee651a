#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/FillBar.h"
#include "engine/ui/Graphic.h"
#include "game/frame/Difficulty.h"

class CameraFollowExample;

/// On the game controller: the exit door. Holds one flag per lock (written by
/// the hands at each lock), decides once per game which extra locks the door
/// carries, and runs the escape when the house key is used on it.
class CheckExitDoor : public engine::Behaviour {
public:
    engine::Ref<engine::ScreenPicture> blackScreen;
    engine::ObjectRef blackScreenTexture;
    float fadeBlackSpeed = 1;
    engine::ObjectRef Vexmor;      ///< carries EnemyAIVexmor
    engine::ObjectRef player;      ///< carries FPSControllerNEW
    engine::ObjectRef playerStop;  ///< "Main Camera", found at the escape
    engine::Ref<CameraFollowExample> playerStopscript;
    engine::ObjectRef swipe, joystick, crouchButton;
    engine::ObjectRef footstepScriptHolder;  ///< carries Footsteps
    engine::Ref<engine::FillBar> removeBar;
    engine::ObjectRef trapButton, trapBar;
    engine::ObjectRef dooropener;   ///< carries openDoors
    engine::ObjectRef seeHolder;    ///< carries pickUp
    engine::ObjectRef soundHolder;  ///< carries soundEffects

    bool lampa1ok = false, lampa2ok = false;
    bool planka1Bort = false, planka2Bort = false;
    bool hangLockBort = false;
    bool DpadlockBort = false;
    bool batteryLockOk = false;
    bool extremeLockOk = false;
    float counter = 0;  ///< locks removed so far

    engine::ObjectRef CantopenDoorYetText;
    engine::ObjectRef gameController;  ///< carries startNewDay
    float ELtimer = 0;                 ///< seconds since Easy earned its code padlock
    bool startTimer = false, extraLockOK = false;
    engine::ObjectRef extraLock, extraLockHard, extraLockExtreme;
    bool extraLockPlaced = false;
    engine::ObjectRef padlockCodePL1, padlockCodePL2, padlockCodePL3, padlockCodePL4, padlockCodePL5;
    engine::ObjectRef battery1, battery2, battery3, battery4, battery5;
    bool easyDiff = false, normalDiff = false, hardDiff = false, extremeDiff = false;
    engine::ObjectRef ExtraLockOnDoorText;  ///< carries VexmorGoneText

    const char* typeName() const override { return "CheckExitDoor"; }
    void describe(engine::Fields& f) override;
    void update() override;

    /// Places the code padlock and its code.
    void ExtralockTimer();
    /// Places the battery lock and its battery.
    void ExtralockTimerHard();
    /// The house key used on the door: starts openExitdoor here, on the game
    /// controller, unless an escape is already under way.
    void useHouseKey();
    /// The door routine: the message while a lock is left, else the escape.
    engine::Routine openExitdoor();
    engine::RoutineHandle Fade(float startLevel, float endLevel, float duration);

    /// Every lock that this game's door carries is gone.
    bool allLocksGone();
    bool escaping() const { return m_escaping; }

private:
    void readOptions();
    bool decided() const { return easyDiff || normalDiff || hardDiff || extremeDiff; }
    void placeExtraLocks();
    void easyRule();
    void placeExtremeLock();
    void cantOpenYet();
    void stopThePlayer();

    bool m_optionsRead = false;
    game::Difficulty m_difficulty = game::Difficulty::Normal;
    bool m_twoLocks = false;
    int m_place = 1;  // where this game's code and battery lie, 1..5
    bool m_escaping = false;
};
