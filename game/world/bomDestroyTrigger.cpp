/*
 * Handles the break in one trigger event: the object loses its tag and falls, the brain's door is
 * unbarred, the sound plays and a routine waits to destroy the object.
 */
#include "game/world/bomDestroyTrigger.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/world/OwnParts.h"

namespace {
// A door barred when its bar broke would stay sealed for good: nothing
// unbars it any more.
void unseal(EnemyAIVexmor& brain) {
    engine::Object* door = brain.bastuDoor.get();
    // A door with some other tag, such as innerdoorClosed, keeps both its tag and its carving.
    if (!door || door->tag != "bastudoorLocked") return;
    door->tag = "innerdoorClosed";
    if (auto* carve = brain.bastuDoorCarv.get()) carve->carving = false;
}
}  // namespace

void bomDestroyTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag != "bomdestroyer") return;
    object().tag = "Untagged";
    ownParts::letFall(object());
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor)) {
        brain->bastuBomNere = false;
        unseal(*brain);
    }
    if (!soundPlaying) {
        // Set before playing, so another bomdestroyer collider entering during the 10 s makes no
        // second sound.
        soundPlaying = true;
        ownParts::playOnce(*this, taBortPlanka);
    }
    startRoutine(removeLater());
}

engine::Routine bomDestroyTrigger::removeLater() {
    co_await engine::seconds(10);
    world().destroy(&object());
}
