/*
 * Counts frame time down only while destroyBrokenCardorr is set, then destroys its own object.
 */
#include "game/world/destroyCarDoor.h"

#include "engine/core/World.h"

void destroyCarDoor::update() {
    if (!destroyBrokenCardorr) return;
    brokenCardoorTimer -= world().time().deltaTime;
    if (brokenCardoorTimer <= 0) world().destroy(&object());
}
