/*
 * Answers a touch of floor or gravel with a noise, freezes the object where it is and schedules
 * its removal.
 */
#include "game/world/noiceObjectFalls.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/world/FallenObject.h"

void noiceObjectFalls::onTriggerEnter(engine::Collider& other) {
    if (!landsOn(other, "golv") && !landsOn(other, "grus")) return;
    makeNoise(MarkerProtocol::B, "");
    fallenObject::freeze(&object());
    world().destroy(&object(), 5);
}
