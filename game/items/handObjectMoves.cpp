/*
 * Takes over the target's position at once but only part of its turn: at speed 10, a 0.02 s frame
 * covers a fifth.
 */
#include "game/items/handObjectMoves.h"

#include "engine/core/World.h"

void handObjectMoves::created() {
    if (goFollow) m_offset = object().position() - goFollow->position();
}

void handObjectMoves::update() {
    engine::Object* target = goFollow.get();
    if (!target) return;
    object().setPosition(target->position() + m_offset);
    object().setRotation(
        engine::Quat::slerp(object().rotation(), target->rotation(), speed * world().time().deltaTime));
}
