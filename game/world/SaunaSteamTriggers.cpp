/*
 * Sets a particle emitter on or off when the player enters.
 */
#include "game/world/SaunaSteamTriggers.h"

#include "game/frame/Tags.h"

void SaunaSteamTrigger::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* steam = bastuSteam.get()) steam->emitting = m_steamOn;
}
