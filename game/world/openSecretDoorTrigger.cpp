/*
 * Finishes the secret door's opening when the player enters, switches on doorljud and then removes
 * doorTrigger.
 */
#include "game/world/openSecretDoorTrigger.h"

#include "engine/core/World.h"
#include "game/frame/PlayClip.h"
#include "game/frame/Tags.h"

void openSecretDoorTrigger::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    playClip(door.get(), "SecretDoorOpen");
    if (doorljud) doorljud->setActive(true);
    if (doorTrigger) world().destroy(doorTrigger.get());
}
