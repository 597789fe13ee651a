/*
 * Casts a ray each frame and switches the button by the tag it hits; a tag other than the two
 * tested leaves the button as it was.
 */
#include "game/items/SeeDooropener.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

void SeeDooropener::update() {
    auto* physics = engine::PhysicsWorld::of(world());
    if (!physics || !yellowRay1 || !hitDoorButton) return;
    auto hit = physics->raycast(yellowRay1->position(), yellowRay1->forward(), rayLength);
    if (hit && hit->object->tag == "dooropener")
        hitDoorButton->setActive(true);
    else if (!hit || hit->object->tag == "Untagged")
        hitDoorButton->setActive(false);
}
