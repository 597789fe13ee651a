#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The sound bank: each operation plays one clip once, at full volume, at
/// this holder's position (not through its own source).
class soundEffects : public engine::Behaviour {
public:
    std::string PCaught, exitDoorOpen, playerHit, hukaSig, stand, bedNer, bedUpp, manakin, crossbowShoot,
        crossbowLoad, inCoffin, OutCoffin, landSound, landBRSound, fallFloor, placeTavelbit, gunShot, inCar, outCar,
        shotgunLoad, shotgunEmpty, pickUpLoaded;

    const char* typeName() const override { return "soundEffects"; }
    void describe(engine::Fields& f) override;

    /// Plays the clip of a named operation ("playerCaught", "CarOut", ...); false for an unknown name.
    bool play(const std::string& operation);

private:
    void playClip(const std::string& clip);
};
