#include "game/world/KartongMakeSound.h"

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
        startRoutine(settle());
    } else if (isPlayer(other) && haveMakedSound) {
        fallenObject::letPlayerThrough(ParentObject.get(), other);
    }
}

engine::Routine KartongMakeSound::settle() {
    co_await engine::seconds(2);
    haveMakedSound = true;
}
