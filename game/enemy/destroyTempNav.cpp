/*
 * Schedules the object's own destruction at creation, so no update is needed.
 */
#include "game/enemy/destroyTempNav.h"

#include "engine/core/World.h"

void destroyTempNav::created() {
    world().destroy(&object(), 5);
}
