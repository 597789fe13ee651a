/*
 * Hands the planks over to physics when her body enters the volume, then destroys the volume so it
 * cannot fire again.
 */
#include "game/world/stopVexmor.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/VexmorBody.h"

void stopVexmor::onTriggerEnter(engine::Collider& other) {
    if (!isVexmorBody(other)) return;
    const std::pair<const char*, engine::ObjectRef*> planks[] = {
        {"PlankaVind", &planka1}, {"PlankaVind2", &planka2}, {"PlankaVind3", &planka3}};
    for (auto [name, plank] : planks) {
        engine::Object* board = plank->get();
        // A plank needs both an object of that name in the world and a live reference; if either
        // is missing it is skipped and the others still fall.
        if (!world().find(name) || !board) continue;
        if (auto* body = board->getComponent<engine::Rigidbody>()) body->isKinematic = false;
        board->tag = "plankawalk";
        if (!taBortPlanka.empty()) world().audio().playAtPoint(taBortPlanka, board->position(), 1);
    }
    world().destroy(&object());
}
