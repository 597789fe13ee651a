#pragma once
// Only the physics sources include this: it names Bullet types.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine {

/// Trigger pairs of a sphere and a box or a triangle mesh: a trigger only
/// asks whether the two meet, so each step takes one exact distance from
/// the sphere's centre instead of Bullet's contact search and its contacts
/// kept from earlier steps. Big sensing spheres moving over floors, stairs
/// and walls are most of a step's pairs. Pairs of two solid objects keep
/// Bullet's algorithms.
class SphereTriggerPairs {
public:
    /// The size the configuration's algorithm pool must allow per algorithm.
    static int algorithmSize();

    /// Takes over the dispatcher's sphere-box and sphere-mesh pairs.
    /// Keep it alive as long as the dispatcher.
    SphereTriggerPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~SphereTriggerPairs();
    SphereTriggerPairs(const SphereTriggerPairs&) = delete;
    SphereTriggerPairs& operator=(const SphereTriggerPairs&) = delete;


private:
    std::vector<std::unique_ptr<btCollisionAlgorithmCreateFunc>> m_create;
};

}  // namespace engine
