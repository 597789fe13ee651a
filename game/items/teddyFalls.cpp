/*
 * Keeps the teddy from blocking the player and returns it to the reset point when its trigger
 * meets "resetfloor". Passage is arranged at creation and again whenever the player's collider
 * enters, which also covers a player not found at creation.
 */
#include "game/items/teddyFalls.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/world/FallenObject.h"
#include "game/frame/Tags.h"

void teddyFalls::created() {
    if (engine::Object* point = world().find("ObjectResetPoint")) objectResetPos = point->ref();
    engine::Object* body = world().find("Player");
    if (!body) return;
    player = body->ref();
    if (auto* capsule = body->getComponent<engine::Collider>())
        fallenObject::letPlayerThrough(ParentObject.get(), *capsule);
}

void teddyFalls::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other))
        fallenObject::letPlayerThrough(ParentObject.get(), other);
    else if (other.object().tag == "resetfloor")
        fallenObject::putBack(ParentObject.get(), objectResetPos);
}
