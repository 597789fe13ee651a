/*
 * Trigger events record who is in the sauna, and a check on each physics step lets the enemy go
 * once nothing holds her there.
 */
#include "game/world/BastuTrigger.h"

#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/VexmorBody.h"
#include "game/frame/Tags.h"

namespace {
void restartTimers(EnemyAIVexmor& e) {
    e.bastuTimer = sauna::kCookTime;
    e.bastuDoorTimer = sauna::kDoorHoldTime;
}
}  // namespace

void BastuTrigger::fixedUpdate() {
    auto* e = engine::componentOn<EnemyAIVexmor>(vexmor);
    // Leaving past a lowered bar keeps vexmorInBastu set, so the later release has to be noticed
    // here instead of in an exit event.
    if (e && e->vexmorInBastu && !vexmorInVolume && (!e->bastuBomNere || e->bastuTimeOff)) e->vexmorInBastu = false;
}

void BastuTrigger::onTriggerEnter(engine::Collider& other) {
    auto* e = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (!e) return;
    if (isPlayer(other)) e->playerHiding = true;
    if (isVexmorBody(other)) {
        vexmorInVolume = true;
        e->vexmorInBastu = true;
    }
}

void BastuTrigger::onTriggerExit(engine::Collider& other) {
    auto* e = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (!e) return;
    if (isPlayer(other)) e->playerHiding = false;
    if (isVexmorBody(other)) {
        vexmorInVolume = false;
        if (!e->bastuBomNere) e->vexmorInBastu = false;
        // The next stay starts again with the full 15 s and 20 s.
        restartTimers(*e);
    }
}
