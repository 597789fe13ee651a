/*
 * Hands an object and a delay to the world at creation, so no update is needed.
 */
#include "game/days/DestroyTimers.h"

#include "engine/core/World.h"

void destroyTempNav::created() {
    world().destroy(&object(), 5);
}

void destroyObjects::created() {
    if (object) world().destroy(object.get(), timer);
}

void destroyInSeconds::created() {
    world().destroy(&object(), 1.3);
}
