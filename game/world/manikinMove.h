#pragma once
#include "engine/core/Behaviour.h"

/// The mannequin in the cellar room. Walking into its volume makes it turn
/// its head after the player for 5 s (the sound only the first time); it is
/// gone 35 s after the first visit.
class manikinMove : public engine::Behaviour {
public:
    bool startStopMoving = false;  ///< turning toward the player
    bool soundPlayed = false;
    engine::ObjectRef player;       ///< "Player", found at start even while he is switched off
    int damping = 2;                ///< share of the turn per second
    engine::ObjectRef soundHolder;  ///< "SoundEffects", carries soundEffects

    const char* typeName() const override { return "manikinMove"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine turnForAWhile();
};
