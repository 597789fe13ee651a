/*
 * Opens the gate once: plays its clip and sound, then lets the player's collider pass through the
 * gate's solid parts.
 */
#include "game/world/moveTunnellock.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Tags.h"
#include "game/world/OwnParts.h"

void moveTunnellock::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other) || LockMoved) return;
    // Set before the lookups below, so a missing animation or physics world still uses up the one
    // opening.
    LockMoved = true;
    if (auto* clips = object().getComponent<engine::Animation>()) clips->play("TunnelLock");
    ownParts::playOnce(*this, ObjectLjud);
    auto* physics = engine::PhysicsWorld::of(world());
    if (!physics) return;
    for (auto& c : object().components())
        if (auto* own = dynamic_cast<engine::Collider*>(c.get()); own && !own->isTrigger())
            physics->ignoreCollision(*own, other);
}
