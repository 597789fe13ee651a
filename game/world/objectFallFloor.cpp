/*
 * Takes a falling piece from its floor contact to its rest. onTriggerEnter() filters the contact
 * and fall() works in two stages around a wait, with m_rule deciding the timing and which steps
 * apply.
 */
#include "game/world/objectFallFloor.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/world/FallenObject.h"

void objectFallFloor::describe(engine::Fields& f) {
    FallingNoiseSource::describe(f);
    f("ParentObject", ParentObject);
    f("ObjectLjud", ObjectLjud);
    f("touchGround", touchGround);
}

void objectFallFloor::onTriggerEnter(engine::Collider& other) {
    if (!landsOn(other, "golv") || (m_rule.onceOnly && touchGround)) return;
    startRoutine(fall());
}

engine::Routine objectFallFloor::fall() {
    touchGround = true;
    makeNoise(MarkerProtocol::A, ObjectLjud);
    if (m_rule.freezeAtOnce) fallenObject::freeze(ParentObject.get());
    fallenObject::disableTriggers(&object());
    co_await engine::seconds(m_rule.settleSeconds);
    // Looked up again after the wait, since the piece may have been destroyed meanwhile.
    engine::Object* piece = ParentObject.get();
    fallenObject::freeze(piece);
    fallenObject::disableColliders(piece);
    fallenObject::markFallen(piece);
    // Counted from the end of settling: with 3 and 10 the piece goes 13 s after the noise.
    if (piece && m_rule.destroyAfterSeconds >= 0) world().destroy(piece, m_rule.destroyAfterSeconds);
}
