#pragma once
#include "engine/core/Behaviour.h"

/// The security camera in the prison cell. The first time the player walks
/// into its view it locks him in, starts the alarm lamp and then switches on
/// its four noise makers 15 s apart to bring the enemy. The enemy walking
/// through its view lets the player count as out of the cell again.
class cameraSeeTrigger : public engine::Behaviour {
public:
    engine::ObjectRef noiceObject1, noiceObject2, noiceObject3, noiceObject4;  ///< inactive noise makers
    bool camSee = false;        ///< the camera has caught the player; never cleared
    bool camActivated = false;  ///< the alarm lamp was started
    bool doorClosed = false;    ///< the prison door was shut
    engine::ObjectRef Vexmor;
    engine::ObjectRef player;                     ///< carries pickUp
    engine::ObjectRef doorTrigger;                ///< switched on when the player is caught
    engine::ObjectRef planka1, planka2, planka3;  ///< hidden when the player is caught
    engine::ObjectRef cameraAlarm;                ///< carries camLampBlink
    engine::ObjectRef prisonDoor;                 ///< plays "prisondoorClose"; carries prisonDoorOpenClose

    const char* typeName() const override { return "cameraSeeTrigger"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;

    /// Ends the noise makers' sequence where it is, for the end of the day;
    /// the ones already on stay on.
    void stopNoiseSequence() { m_noiseSequence.stop(); }

private:
    void lockPlayerIn();
    engine::Routine noiseSequence();
    engine::RoutineHandle m_noiseSequence;
};
