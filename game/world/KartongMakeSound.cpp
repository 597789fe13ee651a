/*
 * Makes boxes and planks noisy on landing and passable later. A landing starts a delayed flag, and
 * the player's touch has no effect until that flag is set. Planks test for the catch volume first
 * and hand other contacts to the box code.
 */
#include "game/world/KartongMakeSound.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/frame/Tags.h"
#include "game/world/FallenObject.h"

void KartongMakeSound::describe(engine::Fields& f) {
    FallingNoiseSource::describe(f);
    f("ParentObject", ParentObject);
    f("ObjectLjud", ObjectLjud);
    f("haveMakedSound", haveMakedSound);
}

void KartongMakeSound::onTriggerEnter(engine::Collider& other) {
    if (landsOn(other, "golv")) {
        makeNoise(MarkerProtocol::B, ObjectLjud);
        // Each landing starts its own wait: after landings at 0 s and 1 s the flag is set at 2 s
        // and again, without effect, at 3 s.
        startRoutine(settle());
    } else if (isPlayer(other) && haveMakedSound) {
        fallenObject::letPlayerThrough(ParentObject.get(), other);
    }
}

engine::Routine KartongMakeSound::settle() {
    co_await engine::seconds(2);
    haveMakedSound = true;
}

void PlanksMakesSound::describe(engine::Fields& f) {
    KartongMakeSound::describe(f);
    f("objectResetPos", objectResetPos);
}

void PlanksMakesSound::created() {
    KartongMakeSound::created();
    if (engine::Object* point = world().find("ObjectResetPoint")) objectResetPos = point->ref();
}

void PlanksMakesSound::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag == "resetfloor")
        fallenObject::putBack(ParentObject.get(), objectResetPos);
    else
        KartongMakeSound::onTriggerEnter(other);
}
