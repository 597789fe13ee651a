#pragma once
#include "engine/core/Behaviour.h"

/// Brings a knocked-out enemy back into the house once her fallen body has
/// faded and the knocked-out time of the difficulty has run out.
class vexmorRestart : public engine::Behaviour {
public:
    engine::ObjectRef Vexmor;      ///< carries EnemyAIVexmor
    engine::ObjectRef VexmorBody;  ///< her visible body
    engine::ObjectRef VexmorStartPos1, VexmorStartPos2, VexmorStartPos3, VexmorStartPos4;
    float timerCount = 0;         ///< seconds left; set to the knocked-out time of the difficulty
    bool startTimer = false;      ///< the countdown runs; raised when the fallen body has faded
    float RandomNR = 0;           ///< where she came back last time, 1..4
    bool playerFallDead = false;  ///< come back at once: the player fell to his death

    const char* typeName() const override { return "vexmorRestart"; }
    void describe(engine::Fields& f) override;
    void created() override { setKnockedOutTime(); }
    void update() override;

    /// The enemy-side reset at the end of a restart.
    void noArrow();
    /// The day is over: a knock-out in progress ends here, whatever stage it
    /// reached, so nothing of it carries into the next morning.
    void knockOutEndsWithTheDay();

private:
    void setKnockedOutTime();
    void restart();
    void clearKnockOut();
};
