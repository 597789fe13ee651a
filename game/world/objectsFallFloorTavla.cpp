/*
 * Handles each floor contact of the picture separately: noise and crash at once, freezing after a
 * wait. Contacts can overlap, so several fall() routines may be waiting together, and they share
 * notMore.
 */
#include "game/world/objectsFallFloorTavla.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/world/FallenObject.h"

void objectsFallFloorTavla::describe(engine::Fields& f) {
    FallingNoiseSource::describe(f);
    f("ParentObject", ParentObject);
    f("ObjectLjud", ObjectLjud);
    f("notMore", notMore);
}

void objectsFallFloorTavla::onTriggerEnter(engine::Collider& other) {
    if (landsOn(other, "golv")) startRoutine(fall());
}

std::string objectsFallFloorTavla::drawCrash() {
    // With no clips there is no valid index to draw, so the name stays empty.
    if (ObjectLjud.empty()) return {};
    return ObjectLjud[world().random().range(0, static_cast<int>(ObjectLjud.size()))];
}

engine::Routine objectsFallFloorTavla::fall() {
    makeNoise(MarkerProtocol::B, "");
    playSound(drawCrash());
    co_await engine::seconds(6);
    engine::Object* picture = ParentObject.get();
    fallenObject::freeze(picture);
    fallenObject::disableColliders(picture);
    // Only the first routine to get here renames the picture; later ones would append the suffix
    // again.
    if (!notMore) {
        notMore = true;
        fallenObject::markFallen(picture);
    }
}
