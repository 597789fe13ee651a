#include "game/player/HideButtons.h"

void leaveHidingPlace(const engine::ObjectRef& button) {
    engine::Object* o = button.get();
    if (!o) return;
    if (auto* b = o->getComponent<HideButton>()) b->PlayerHiding = false;
    o->setActive(false);
}
