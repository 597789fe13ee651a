/*
 * Gives a loose body the capsule touches a sideways velocity; kinematic bodies are left alone.
 */
#include "game/player/pushRigidbody.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

void pushRigidbody::onControllerColliderHit(const engine::ControllerHit& hit) {
    engine::Rigidbody* body = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    if (!body || body->isKinematic) return;
    // Something underfoot is stood on, not pushed.
    if (hit.moveDirection.y < -0.3f) return;
    // Replaces the old velocity: direction (0.6, 0, 0.8) at power 2 gives (1.2, 0, 1.6).
    body->setVelocity(engine::Vec3{hit.moveDirection.x, 0, hit.moveDirection.z} * pushPower);
}
