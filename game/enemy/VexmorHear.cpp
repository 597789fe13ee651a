/*
 * Passes the player's entry into the trigger on to the shared makeNoise; other colliders are
 * ignored.
 */
#include "game/enemy/VexmorHear.h"

#include "game/frame/Tags.h"

void VexmorHear::describe(engine::Fields& f) {
    NoiseSource::describe(f);
    f("PlayerLjud", PlayerLjud);
}

void VexmorHear::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) makeNoise(MarkerProtocol::C, PlayerLjud, SearchTimer::Keep);
}
