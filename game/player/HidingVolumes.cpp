/*
 * Sets the enemy's playerHiding as the player enters or leaves, and playerInHole too for volumes
 * built as holes.
 */
#include "game/player/HidingVolumes.h"

#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Tags.h"

void HidingVolume::mark(const engine::Collider& other, bool inside) const {
    auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (!brain || !isPlayer(other)) return;
    brain->playerHiding = inside;
    if (m_hole) brain->playerInHole = inside;
}
