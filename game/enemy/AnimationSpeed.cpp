/*
 * Looks up the default clip's state; without one nothing changes.
 */
#include "game/enemy/AnimationSpeed.h"

void AnimationSpeed::created() {
    auto* anim = animationTarget.get();
    if (!anim || anim->defaultClip.empty()) return;
    if (auto* clip = anim->state(anim->defaultClip)) clip->speed = speed;
}
