/*
 * The done flag is set before the fall, so only the player's first entry has an effect.
 */
#include "game/world/disableKinematic.h"

#include "game/frame/Tags.h"
#include "game/world/OwnParts.h"

void disableKinematic::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other) || done) return;
    done = true;
    ownParts::letFall(object());
    ownParts::playOnce(*this, sound);
}
