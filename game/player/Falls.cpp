/*
 * Trigger handlers for places where the player falls. One drops the attic floor, one arms the fall
 * timer of FPSControllerNEW and crossfades the ambience, one plays a landing sound, and one moves
 * him back to a set position. The one-time triggers remove or deactivate their own object and test
 * for that first, so a repeated contact does nothing.
 */
#include "game/player/Falls.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/backgroundSound.h"
#include "game/audio/soundEffects.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Tags.h"
#include "game/player/FPSControllerNEW.h"

namespace {
void playOnBank(const engine::ObjectRef& holder, const char* operation) {
    if (auto* bank = engine::componentOn<soundEffects>(holder)) bank->play(operation);
}
}  // namespace

void triggerFallFloor::describe(engine::Fields& f) {
    f("bit1", bit1);
    f("bit2", bit2);
    f("bit3", bit3);
    f("bit4", bit4);
    f("soundHolder", soundHolder);
    f("placePlankTrigger", placePlankTrigger);
}

void triggerFallFloor::onTriggerEnter(engine::Collider& other) {
    // Gone at the end of the frame: a second contact before then must not drop it twice.
    if (!isPlayer(other) || object().destroyed()) return;
    // Clearing isKinematic hands the pieces to the physics simulation; a piece that is unset or
    // has no Rigidbody is skipped.
    for (const engine::ObjectRef* bit : {&bit1, &bit2, &bit3, &bit4})
        if (auto* body = engine::componentOn<engine::Rigidbody>(*bit)) body->isKinematic = false;
    byTypeName::set(placePlankTrigger.get(), "placePlanka", "holeOpen", "true");
    playOnBank(soundHolder, "playerFallFloor");
    world().destroy(&object());
}

void stratFallTimer::describe(engine::Fields& f) {
    f("player", player);
    f("Sound1", Sound1);
    f("Sound2", Sound2);
}

void stratFallTimer::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    // This only arms the count: FPSControllerNEW adds time while he is off the ground.
    if (auto* movement = engine::componentOn<FPSControllerNEW>(player)) movement->fallTimerStarted = true;
    if (auto* ambience = engine::componentOn<backgroundSound>(Sound1)) ambience->fadeDown = true;
    if (auto* wind = engine::componentOn<backgroundSound>(Sound2)) wind->fadeUp = true;
}

void playerLandBR::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other) || !object().activeSelf()) return;
    playOnBank(soundHolder, "playerLandBRSound");
    object().setActive(false);
}

void playerResetFloor::onTriggerEnter(engine::Collider& other) {
    // The volume is recognised by its tag, because here the other collider is the level's and not
    // the player's.
    if (other.object().tag != "resetfloor") return;
    if (player && playerResetPos) player->setPosition(playerResetPos->position());
}
