/*
 * When the player enters, the object is let fall through ownParts and a routine destroys it after
 * 30 s.
 */
#include "game/world/carbumberTrigger.h"

#include "engine/core/World.h"
#include "game/frame/Tags.h"
#include "game/world/OwnParts.h"

void carbumberTrigger::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    ownParts::letFall(object());
    startRoutine(removeLater());
}

engine::Routine carbumberTrigger::removeLater() {
    co_await engine::seconds(30);
    world().destroy(&object());
}
