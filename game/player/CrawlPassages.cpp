/*
 * Switches the crouch button off on entry and on again on exit, for the player's collider alone.
 * crawlHoleTrigger routes both events through playerInside(), which also updates her brain and,
 * where blindsHer() says so, her eyes.
 */
#include "game/player/CrawlPassages.h"

#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Switch.h"
#include "game/frame/Tags.h"

void hideCrouchButton::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) setActive(crouchButton, false);
}

void hideCrouchButton::onTriggerExit(engine::Collider& other) {
    if (isPlayer(other)) setActive(crouchButton, true);
}

void crawlHoleTrigger::describe(engine::Fields& f) {
    f("vexmor", vexmor);
    f("vexmorEyes", vexmorEyes);
    f("crouchButton", crouchButton);
}

void crawlHoleTrigger::playerInside(engine::Collider& other, bool inside) {
    if (!isPlayer(other)) return;
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor)) {
        brain->playerInHole = brain->playerHiding = inside;
        // Leaving does not set seePlayer again.
        if (inside) brain->seePlayer = false;
    }
    setActive(crouchButton, !inside);
    if (blindsHer()) setActive(vexmorEyes, !inside);
}
