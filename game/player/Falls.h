#pragma once
#include "engine/core/Behaviour.h"

/// The attic floor that gives way under the player, once.
class triggerFallFloor : public engine::Behaviour {
public:
    engine::ObjectRef bit1, bit2, bit3, bit4;  ///< the floor pieces, held kinematic until he steps on them
    engine::ObjectRef soundHolder;             ///< carries soundEffects
    engine::ObjectRef placePlankTrigger;       ///< carries placePlanka, told the hole is open

    const char* typeName() const override { return "triggerFallFloor"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};

/// Above a deep shaft: from here on a long fall ends in a deadly landing,
/// and the ambience gives way to the wind.
class stratFallTimer : public engine::Behaviour {
public:
    engine::ObjectRef player;          ///< carries FPSControllerNEW
    engine::ObjectRef Sound1, Sound2;  ///< carry backgroundSound: faded down and up

    const char* typeName() const override { return "stratFallTimer"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
};

/// The bottom of the well shaft: the landing sound, once.
class playerLandBR : public engine::Behaviour {
public:
    engine::ObjectRef soundHolder;  ///< carries soundEffects

    const char* typeName() const override { return "playerLandBR"; }
    void describe(engine::Fields& f) override { f("soundHolder", soundHolder); }
    void onTriggerEnter(engine::Collider& other) override;
};

/// On the player: a catch volume under the level puts him back inside.
class playerResetFloor : public engine::Behaviour {
public:
    engine::ObjectRef player, playerResetPos;

    const char* typeName() const override { return "playerResetFloor"; }
    void describe(engine::Fields& f) override {
        f("player", player);
        f("playerResetPos", playerResetPos);
    }
    void onTriggerEnter(engine::Collider& other) override;
};
