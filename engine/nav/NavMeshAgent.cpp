#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

namespace {
// A destination this close to the planned one keeps the path: chasing code
// calls setDestination every step with a target that barely moves.
constexpr float kReplanDistance = 0.05f;
}  // namespace

void NavMeshAgent::describe(Fields& f) {
    f("speed", speed);
    f("stoppingDistance", stoppingDistance);
    f("acceleration", acceleration);
    f("angularSpeed", angularSpeed);
    f("radius", radius);
    f("height", height);
    f("baseOffset", baseOffset);
    f("isStopped", isStopped);
    f.method("resetPath", [this] { resetPath(); });
}

// Enabling places the agent where its object stands, on the next step.
void NavMeshAgent::onEnable() {
    if (auto* nav = world().system<NavMeshSystem>()) nav->attach(*this);
}

// Switched off, an agent forgets its path: switched on again it stands
// where it is until it is given a new destination.
void NavMeshAgent::onDisable() {
    resetPath();
    if (m_system) m_system->detach(*this);
}

NavMeshAgent::~NavMeshAgent() {
    if (m_system) m_system->detach(*this);
}

bool NavMeshAgent::setDestination(Vec3 target) {
    if (m_hasDestination && !m_needsPlan && distance(target, m_destination) <= kReplanDistance)
        return !isOnNavMesh() || m_destinationFound;
    m_destination = target;
    m_hasDestination = true;
    m_needsPlan = true;
    if (m_system) m_system->plan(*this);
    return !isOnNavMesh() || m_destinationFound;
}

void NavMeshAgent::resetPath() {
    m_hasDestination = false;
    m_needsPlan = false;
    if (m_system) m_system->resetPath(*this);
}

Vec3 NavMeshAgent::velocity() const { return m_system ? m_system->velocity(*this) : Vec3{}; }

float NavMeshAgent::remainingDistance() const {
    if (!m_hasDestination) return 0;
    return m_system ? m_system->remainingDistance(*this) : std::numeric_limits<float>::infinity();
}

bool NavMeshAgent::hasPath() const { return m_system && m_system->hasPath(*this); }
bool NavMeshAgent::pathPending() const { return m_hasDestination && (!m_system || m_system->pathPending(*this)); }

}  // namespace engine
