#pragma once
#include "engine/core/Behaviour.h"

/// The hole the collapsed attic floor left. Standing at it with a plank
/// shows where the plank goes and the place button; without one, and with a
/// plank lying somewhere, a hint says so once, 3 s after he first comes.
class placePlanka : public engine::Behaviour {
public:
    engine::ObjectRef holdingPlanka;    ///< carries the player's pickUp
    engine::ObjectRef highlightPlanka;  ///< the plank shown over the hole
    bool holeOpen = false;              ///< the floor has collapsed
    bool startText = false;             ///< the hint has been shown
    engine::ObjectRef PlaceButton;
    engine::ObjectRef text;  ///< the hint

    const char* typeName() const override { return "placePlanka"; }
    void describe(engine::Fields& f) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    /// Shows or hides the highlight by whether he holds a plank; true when he does.
    bool highlightIfHeld(bool showButton);
    engine::Routine hint();
};

/// The collapsing floor's last board: the player passes through it, every
/// falling thing lands on it.
class plankaHitSpot : public engine::Behaviour {
public:
    const char* typeName() const override { return "plankaHitSpot"; }
    void onTriggerEnter(engine::Collider& other) override;
};
