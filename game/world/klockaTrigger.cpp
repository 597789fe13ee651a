/*
 * Alerts the enemy, sets startKlock on the bell and places a marker on every entry of the player,
 * with no once-only flag.
 */
#include "game/world/klockaTrigger.h"

#include "game/audio/OneShotSounds.h"
#include "game/frame/Tags.h"

void klockaTrigger::describe(engine::Fields& f) {
    NoiseSource::describe(f);
    f("ljudHolder", ljudHolder);
}

void klockaTrigger::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    hearNoise(Vexmor, SearchTimer::Keep);
    if (auto* bell = engine::componentOn<klockaRinger>(ljudHolder)) bell->startKlock = true;
    placeNoiseMarker(*this, spawnObject, MarkerProtocol::C);
}
