/*
 * One behaviour switches the swarm on when a matching tag enters, the other counts down and
 * switches it off.
 */
#include "game/world/Bats.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/frame/Switch.h"

void batsTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag != startedBy()) return;
    setActive(bats, true);
    if (engine::Object* holder = triggerHolder.get()) world().destroy(holder);
}

void destroyBats::update() {
    engine::Object* swarm = bats.get();
    if (!swarm || !swarm->active()) return;
    timer -= world().time().deltaTime;
    if (timer < 0) {
        // Refilled for the next showing, as the countdown stands still while the swarm is off.
        timer = 2;
        swarm->setActive(false);
    }
}
