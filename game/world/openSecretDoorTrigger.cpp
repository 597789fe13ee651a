#include "game/world/openSecretDoorTrigger.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "game/frame/Tags.h"

void openSecretDoorTrigger::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other)) return;
    if (auto* anim = engine::componentOn<engine::Animation>(door)) anim->play("SecretDoorOpen");
    if (doorljud) doorljud->setActive(true);
    if (doorTrigger) world().destroy(doorTrigger.get());
}
