/*
 * Ties operation names to clips in one table and plays them at this object's position. describe
 * registers the fields and methods from the table and play searches it by name, so both know the
 * same operations.
 */
#include "game/audio/soundEffects.h"

#include <iterator>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace {
// The clip is a member pointer, so a row holds no sound itself: this->*op.clip reads the field of
// the instance at hand.
struct Operation {
    const char* name;
    const char* clipField;
    std::string soundEffects::* clip;
};
// A new sound needs a string member and a row here. Names must be unique, as play stops at the
// first match.
const Operation kOperations[] = {
    {"playerCaught", "PCaught", &soundEffects::PCaught},
    {"openExitDoor", "exitDoorOpen", &soundEffects::exitDoorOpen},
    {"playerGetHit", "playerHit", &soundEffects::playerHit},
    {"hukarSig", "hukaSig", &soundEffects::hukaSig},
    {"standUp", "stand", &soundEffects::stand},
    {"underBed", "bedNer", &soundEffects::bedNer},
    {"fromBed", "bedUpp", &soundEffects::bedUpp},
    {"manakinLook", "manakin", &soundEffects::manakin},
    {"CrossbowShoot", "crossbowShoot", &soundEffects::crossbowShoot},
    {"CrossbowLoad", "crossbowLoad", &soundEffects::crossbowLoad},
    {"CoffinIn", "inCoffin", &soundEffects::inCoffin},
    {"CoffinUt", "OutCoffin", &soundEffects::OutCoffin},
    {"playerLandSound", "landSound", &soundEffects::landSound},
    {"playerLandBRSound", "landBRSound", &soundEffects::landBRSound},
    {"playerFallFloor", "fallFloor", &soundEffects::fallFloor},
    {"tavelbitPlace", "placeTavelbit", &soundEffects::placeTavelbit},
    {"GunShoot", "gunShot", &soundEffects::gunShot},
    {"CarIn", "inCar", &soundEffects::inCar},
    {"CarOut", "outCar", &soundEffects::outCar},
    {"loadShotgun", "shotgunLoad", &soundEffects::shotgunLoad},
    {"emptyShotgun", "shotgunEmpty", &soundEffects::shotgunEmpty},
    {"loadedPickup", "pickUpLoaded", &soundEffects::pickUpLoaded},
};
}  // namespace

void soundEffects::describe(engine::Fields& f) {
    for (const Operation& op : kOperations) f(op.clipField, this->*op.clip);
    // Capturing op by reference holds because the table is static and outlives the lambdas. The
    // clip is read at the call, so a later change of the field counts.
    for (const Operation& op : kOperations) f.method(op.name, [this, &op] { playClip(this->*op.clip); });
}

bool soundEffects::play(const std::string& operation) {
    for (const Operation& op : kOperations)
        if (operation == op.name) {
            playClip(this->*op.clip);
            // True means that the name is known, even if its clip is empty and nothing is heard.
            return true;
        }
    return false;
}

// An empty clip plays nothing.
void soundEffects::playClip(const std::string& clip) {
    if (!clip.empty()) world().audio().playAtPoint(clip, object().position(), 1);
}
