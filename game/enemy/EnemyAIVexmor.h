#pragma once
#include "engine/core/Behaviour.h"

/// The enemy's brain. It owns the shared enemy state that other parts of the
/// house write; the morning reset and the player's movement write the fields below.
class EnemyAIVexmor : public engine::Behaviour {
public:
    float timerBed = 0;            ///< seconds spent at a bed the player hides under
    bool playerNearVexmor = false;
    bool playerHaveTeddy = false;
    bool playerHiding = false;
    bool vexmorInBastu = false;    ///< she is inside the sauna
    float bastuTimer = 15;         ///< seconds
    float bastuDoorTimer = 20;     ///< seconds
    bool bastuTimeOff = false;
    bool playerGetCaught = false;  ///< a capture is under way
    bool playerFallDeath = false;  ///< the capture is a deadly fall, not her

    const char* typeName() const override { return "EnemyAIVexmor"; }
    void describe(engine::Fields& f) override {
        f("timerBed", timerBed);
        f("playerNearVexmor", playerNearVexmor);
        f("playerHaveTeddy", playerHaveTeddy);
        f("playerHiding", playerHiding);
        f("vexmorInBastu", vexmorInBastu);
        f("bastuTimer", bastuTimer);
        f("bastuDoorTimer", bastuDoorTimer);
        f("bastuTimeOff", bastuTimeOff);
        f("playerGetCaught", playerGetCaught);
        f("playerFallDeath", playerFallDeath);
    }
};
