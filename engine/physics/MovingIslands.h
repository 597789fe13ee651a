#pragma once
// Only the physics sources include this: it names Bullet types.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

namespace engine {

/// Bullet's island manager, but its two passes of each step visit only the
/// objects that join islands. Bullet walks every object twice a step and
/// writes the same values into the many static and kinematic ones each time;
/// those stay as its last full pass left them. The list of moving objects is
/// found again after objects are added or removed.
class MovingIslands final : public btSimulationIslandManager {
public:
    /// Objects were added or removed: the next step walks them all again.
    void objectsChanged() { m_stale = true; }

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    std::vector<int> m_moving;  // indices in the world's object array
    bool m_stale = true;
    bool m_fullPass = false;
};

}  // namespace engine
