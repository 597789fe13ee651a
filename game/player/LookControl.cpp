/*
 * Climbs from the camera through its parents to the nearest look control; none found gives an
 * empty reference.
 */
#include "game/player/LookControl.h"

#include "game/player/CameraFollowExample.h"

engine::Ref<CameraFollowExample> lookControlOf(engine::Object* camera) {
    for (engine::Object* o = camera; o; o = o->parent())
        if (auto* look = o->getComponent<CameraFollowExample>()) return {o->slot(), look};
    return {};
}
