/*
 * Passes a component's enabled changes and routines on to its object's world, so m_object must be
 * set before any of these calls.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

World& Behaviour::world() const { return m_object->world(); }

void Behaviour::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    world().refreshLive(*this);
}

RoutineHandle Behaviour::startRoutine(Routine routine) { return world().adopt(*this, std::move(routine)); }

void Behaviour::stopAllRoutines() { world().stopRoutinesOf(*this); }

}  // namespace engine
