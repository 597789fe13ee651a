/*
 * Makes a noise whenever its trigger meets something tagged "golv", and from two seconds after the
 * first such contact passes the player's touches to letPlayerThrough.
 */
#include "game/enemy/KartongMakeSound.h"

#include "engine/physics/Collider.h"
#include "game/enemy/FallenObject.h"
#include "game/frame/Tags.h"

void KartongMakeSound::describe(engine::Fields& f) {
    NoiseSource::describe(f);
    f("ParentObject", ParentObject);
    f("ObjectLjud", ObjectLjud);
    f("haveMakedSound", haveMakedSound);
}

void KartongMakeSound::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag == "golv") {
        makeNoise(MarkerProtocol::B, ObjectLjud);
        startRoutine(settle());
    } else if (isPlayer(other) && haveMakedSound) {
        fallenObject::letPlayerThrough(ParentObject.get(), other);
    }
}

engine::Routine KartongMakeSound::settle() {
    co_await engine::seconds(2);
    // Not lowered again here, so later contacts make noise without closing the player's branch.
    haveMakedSound = true;
}
