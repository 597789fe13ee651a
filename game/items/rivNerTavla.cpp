/*
 * Lets the picture fall when the player or an object tagged "arrow" enters its trigger.
 */
#include "game/items/rivNerTavla.h"

#include "engine/physics/Collider.h"
#include "game/frame/Tags.h"
#include "game/world/OwnParts.h"

void rivNerTavla::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other) || other.object().tag == "arrow") ownParts::letFall(object());
}
