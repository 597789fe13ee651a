#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/FillBar.h"

class CameraFollowExample;
class EnemyAIVexmor;

/// On the player: while the enemy holds him his view turns to her face,
/// movement and buttons freeze, and after a short beat the day ends. Also
/// plays the fatal fall.
class playerCaught : public engine::Behaviour {
public:
    bool vexmorTakePlayer = false;  ///< the enemy has the player; set by her capture routine
    engine::ObjectRef vexmor;
    engine::ObjectRef vexmorEye, playerEye;  ///< the view turned is playerEye's
    float speed = 3;                         ///< turn rate toward her, radians per second
    engine::ObjectRef joystick, swipe, duckaKnapp, playerHukaKnapp, optionButton;
    engine::ObjectRef footstepScriptHolder;  ///< carries Footsteps
    engine::ObjectRef player;                ///< carries FPSControllerNEW
    engine::ObjectRef dooropener;            ///< carries openDoors
    engine::ObjectRef seeHolder;             ///< carries pickUp
    engine::Ref<engine::FillBar> removeBar;
    engine::ObjectRef trapButton, trapBar;
    engine::ObjectRef playerStop;  ///< "Main Camera", found at creation
    engine::Ref<CameraFollowExample> playerStopscript;
    engine::ObjectRef MainCam;               ///< the clip "PlayerDie"
    bool startFOV = false, stopFOV = false;  ///< capture zoom asked for, and done for this game
    engine::ObjectRef soundHolder;
    bool soundPlaying = false;
    engine::ObjectRef gameController;  ///< carries endDay, playerInBeartrap, vexmorRestart
    engine::ObjectRef bedButton1, bedButton2, bedButton3, CoffinButton1, CoffinButton2, CarButton;

    const char* typeName() const override { return "playerCaught"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;

    /// One beat of the capture: a turn toward her, the freeze, then the end of the day.
    engine::Routine faceVexmor();
    /// The landing that kills: the same freeze, the fall clip, the end of the day.
    engine::Routine fallingDead();
    /// While she has him a trapped player cannot free himself.
    void holdTrapRelease(bool taken);

private:
    EnemyAIVexmor* brain() const;
    void turnTowardVexmor();
    void freeze(bool allHideButtons);
    void playDeathClip();
    void startEndDay();
    void zoom();
};
