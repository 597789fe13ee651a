#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

void NavMeshObstacle::describe(Fields& f) {
    f("size", size);
    f("center", center);
    f("carving", carving);
    f("carveOnlyStationary", carveOnlyStationary);
    f("carvingTimeToStationary", carvingTimeToStationary);
}

// The cut itself is made and lifted by the system's next step, which also
// sees `carving` being switched.
void NavMeshObstacle::onEnable() {
    if (auto* nav = world().system<NavMeshSystem>()) nav->attach(*this);
}

void NavMeshObstacle::onDisable() {
    if (m_system) m_system->detach(*this);
}

NavMeshObstacle::~NavMeshObstacle() {
    if (m_system) m_system->detach(*this);
}

}  // namespace engine
