#pragma once
#include "engine/anim/Animation.h"
#include "engine/core/Object.h"

/// Plays a clip on an object's animation; a missing object or animation is left alone.
inline void playClip(engine::Object* o, const char* clip) {
    if (auto* anim = o ? o->getComponent<engine::Animation>() : nullptr) anim->play(clip);
}
