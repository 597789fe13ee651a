/*
 * Sorts the trigger contacts of a carried item. The tests run in order: a landing makes a noise,
 * the catch volume sends the item back, and a touch by the player may end his collision with it.
 */
#include "game/world/HandObjectFalls.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/frame/Tags.h"
#include "game/world/FallenObject.h"

void HandObjectFalls::describe(engine::Fields& f) {
    FallingNoiseSource::describe(f);
    f("ParentObject", ParentObject);
    f("ObjectLjud", ObjectLjud);
    f("objectResetPos", objectResetPos);
}

void HandObjectFalls::created() {
    FallingNoiseSource::created();
    // When no such point is found, a value already set through describe stays.
    if (engine::Object* point = world().find("ObjectResetPoint")) objectResetPos = point->ref();
}

void HandObjectFalls::onTriggerEnter(engine::Collider& other) {
    const std::string& tag = other.object().tag;
    if (landsOn(other, "golv"))
        makeNoise(MarkerProtocol::B, ObjectLjud);
    else if (tag == "resetfloor")
        fallenObject::putBack(ParentObject.get(), objectResetPos);
    else if (isPlayer(other) && m_letsPlayerThrough)
        fallenObject::letPlayerThrough(ParentObject.get(), other);
}
