/*
 * Mirrors the player's entry and exit into the enemy's playerHiding flag.
 */
#include "game/player/gardeTrigger.h"

#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Tags.h"

void gardeTrigger::hide(engine::Collider& other, bool hiding) {
    auto* e = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (e && isPlayer(other)) e->playerHiding = hiding;
}
