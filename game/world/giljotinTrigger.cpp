/*
 * Starts one cut() routine each time the blade enters the volume. The routine takes the lever's
 * tag away, cuts a melon if one is in place, alerts the enemy, places a noise marker and gives the
 * tag back after the waits.
 */
#include "game/world/giljotinTrigger.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/enemy/NoiseMarker.h"
#include "game/frame/Switch.h"
#include "game/world/OwnParts.h"

namespace {
constexpr double kLeverBack = 1.6;  // seconds after the blade came down
}

void giljotinTrigger::describe(engine::Fields& f) {
    f("melon", melon);
    f("deladMelon", deladMelon);
    f("Vexmor", Vexmor);
    f("spawnObject", spawnObject);
    f("ObjectLjud", ObjectLjud);
    f("meloninPlace", meloninPlace);
    f("spak", spak);
    f("keyShow", keyShow);
}

void giljotinTrigger::onTriggerEnter(engine::Collider& other) {
    if (other.object().tag == "giljotinklinga") startRoutine(cut());
}

void giljotinTrigger::cutMelon() {
    setActive(melon, false);
    setActive(deladMelon, true);
    setActive(keyShow, true);
    // Cleared so that the next cut leaves the melon objects alone until a melon is laid again.
    meloninPlace = false;
    ownParts::playOnce(*this, ObjectLjud);
}

engine::Routine giljotinTrigger::cut() {
    if (engine::Object* lever = spak.get()) lever->tag = "Untagged";
    if (meloninPlace) cutMelon();
    hearNoise(Vexmor, SearchTimer::Reset);
    // Only a marker placed where there was none makes the sound; replacing
    // one keeps the old one 0.5 s, which delays the lever as well.
    const bool replacing = liveMarker(world(), noiseMarker::kCurrent) != nullptr;
    // Both flags are read before the placement, so they describe the markers as they stood before
    // this cut.
    const bool fresh = !replacing && !liveMarker(world(), noiseMarker::kPrevious);
    if (placeNoiseMarker(*this, spawnObject, MarkerProtocol::B) && fresh) ownParts::playOnce(*this, ObjectLjud);
    // The two waits add up: 0.5 + 1.6 = 2.1 s until the lever has its tag back when a marker was
    // replaced.
    if (replacing) co_await engine::seconds(noiseMarker::kReplacedLingers);
    co_await engine::seconds(kLeverBack);
    if (engine::Object* lever = spak.get()) lever->tag = "giljotinspak";
}
