/*
 * Shoves a fallen body once on creation, or swaps it for a template copy after a wait.
 */
#include "game/world/FallenBody.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace {
constexpr float kPush = 500;
}

void adForceToBody::created() {
    if (engine::Object* p = world().findAny("Player")) player = p->ref();
    auto* body = object().getComponent<engine::Rigidbody>();
    engine::Object* p = player.get();
    if (body && p) body->addForce((object().position() - p->position()) * kPush);
}

engine::Routine spawnRagdoll::swap() {
    co_await engine::seconds(5);
    // The copy goes first, taking its pose from the object about to be destroyed.
    world().instantiate(vexmorRagdoll, object().position(), object().rotation());
    world().destroy(&object());
}
