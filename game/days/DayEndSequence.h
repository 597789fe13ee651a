#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

class CameraFollowExample;
class EnemyAIVexmor;

/// What the two ends of a day share: the links they both use and the steps
/// that put the player, the enemy and the house back for the next morning.
/// `endDay` (a capture in the open or a fatal fall) and `playerCaughtUnderBed`
/// differ only in their timing and in what they do around these steps.
class DayEndSequence : public engine::Behaviour {
public:
    engine::Ref<engine::ScreenPicture> blackScreen;
    engine::ObjectRef blackScreenTexture;
    engine::ObjectRef daysCountHolder;  ///< carries startNewDay and resetDay
    engine::ObjectRef playerBedAnim;    ///< the clip "PlayerInBed"
    engine::ObjectRef playerInBedCam;
    engine::ObjectRef Vexmor, Player;
    engine::ObjectRef PlayerStartPos, VexmorStartPos;  ///< the bed, and her morning place
    engine::ObjectRef playerCam;
    engine::ObjectRef joystick;
    engine::Ref<engine::UiImage> joystickTexture, joystickRingTexture;
    engine::ObjectRef crouchButton, optionButton, mittPrick;
    engine::ObjectRef furnitureHolder;  ///< carries furnitureControlls
    engine::ObjectRef bloodScreen;
    engine::Ref<engine::ScreenPicture> bloodScreenTexture;
    engine::ObjectRef playerStop;  ///< "Main Camera", looked up again each day end
    engine::Ref<CameraFollowExample> playerStopscript;
    engine::ObjectRef DoorHolder;    ///< carries openDoors
    engine::ObjectRef PickUpHolder;  ///< carries pickUp
    engine::ObjectRef dropButtonHolder, shootButtonHolder, shootGunButtonHolder;
    engine::ObjectRef soundHolder2;      ///< carries backgroundSound
    engine::ObjectRef teddyMusicHolder;  ///< carries fadeUpDownTeddyMusic
    engine::ObjectRef bastuSteamHolder;
    engine::ObjectRef cameraSee;  ///< the security camera's sight volume
    engine::ObjectRef bedButton1, bedButton2, bedButton3;
    engine::ObjectRef bedCam1Holder, bedCam2Holder, bedCam3Holder;  ///< the under-bed views
    engine::ObjectRef bedCam1, bedCam2, bedCam3;                    ///< their cameras

    void describe(engine::Fields& f) override;

    /// Removes every sprung bear trap.
    void beartrapDestroy();
    /// This end of the day is under way.
    virtual bool running() const = 0;

protected:
    /// One day ends once: an end already under way here turns any other start away.
    bool aDayEndRuns() const;
    engine::RoutineHandle fadeBlack(float from, float to, float speed);
    /// Points playerStop and playerStopscript at the main camera and levels its pitch.
    void findLookControl();
    void setPlayerTaken(bool taken);
    void setDropObject(bool drop);
    /// Player back in bed, enemy back at her morning place: switching her off
    /// and on again ends every routine she still had running.
    void sendPlayerAndEnemyHome();
    void hideWalkingControls(float joystickAlpha);
    void resetBloodScreen();
    /// The hiding places switch these holders off; nothing else brings them back.
    void restoreButtonHolders();
    /// The enemy lets go: no capture, no chase, no knock-out left for the morning.
    EnemyAIVexmor* releaseEnemy();
    /// The last steps of both ends of a day: the bed clip, the tidy-up, the
    /// next morning, the closed house.
    void beginNextDay();
    void fadeUpDownTeddyMusicPlayerCaught();
    /// Out from under every bed: the buttons back to outside, the views no
    /// longer turned to her and free to look again, so the first press of
    /// the next morning hides.
    void leaveBedHidingPlaces();
};
