/*
 * Small helpers for pieces that have fallen: they stop the body, switch colliders, rename the
 * object or move it. They keep no state of their own, and the collider helpers share
 * forColliders(), which visits the object's own components.
 */
#include "game/world/FallenObject.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace fallenObject {

namespace {
template <class Each>
void forColliders(engine::Object* object, Each each) {
    if (!object) return;
    for (auto& c : object->components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) each(*collider);
}
}  // namespace

void freeze(engine::Object* object) {
    if (auto* body = object ? object->getComponent<engine::Rigidbody>() : nullptr) body->isKinematic = true;
}

void disableColliders(engine::Object* object) {
    forColliders(object, [](engine::Collider& c) { c.setEnabled(false); });
}

void disableTriggers(engine::Object* object) {
    forColliders(object, [](engine::Collider& c) {
        if (c.isTrigger()) c.setEnabled(false);
    });
}

void markFallen(engine::Object* object) {
    // The suffix is added at each call, so marking "Vas" twice gives "Vas(Clone)(Clone)".
    if (object) object->name += "(Clone)";
}

void letPlayerThrough(engine::Object* object, engine::Collider& player) {
    auto* physics = object ? engine::PhysicsWorld::of(object->world()) : nullptr;
    if (!physics) return;
    forColliders(object, [&](engine::Collider& c) {
        // Only solid colliders are paired with the player; triggers are left as they were.
        if (!c.isTrigger()) physics->ignoreCollision(c, player);
    });
}

void putBack(engine::Object* object, const engine::ObjectRef& resetPoint) {
    // Without a reset point the item stays where it is and keeps its speed.
    if (!object || !resetPoint) return;
    object->setPosition(resetPoint->position());
    // A teleport keeps the body's speed; one that fell out of the house
    // would go straight through the floor again.
    if (auto* body = object->getComponent<engine::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}

}  // namespace fallenObject
