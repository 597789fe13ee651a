/*
 * Switches flags on the enemy's brain according to who enters the volume, with firstTime and
 * playerEscaped remembering how far the trick has got.
 */
#include "game/world/vexmorClosePrisondoor.h"

#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/VexmorBody.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Tags.h"

void vexmorClosePrisondoor::onTriggerEnter(engine::Collider& other) {
    auto* e = engine::componentOn<EnemyAIVexmor>(vexmor);
    if (!e) return;
    if (isPlayer(other)) {
        e->playerInPrison = e->playerHiding = false;
        playerEscaped = true;
        return;
    }
    // A visit while she sees the player does not count: firstTime stays as it is, so a later entry
    // can still start the guard.
    if (!isVexmorBody(other) || playerEscaped || e->seePlayer) return;
    if (firstTime) {
        e->prisondoorClosed = false;
        return;
    }
    firstTime = true;
    e->prisondoorClosed = true;
    e->vexmorHearObject = false;
    e->startTimerSearch = true;
    e->timerSearch = 4;  // the search runs out four seconds from now
    if (engine::Object* noise = noiceObjects.get()) noise->setActive(false);
    byTypeName::set(camSound.get(), "camLampBlink", "soundOff", "true");
}
