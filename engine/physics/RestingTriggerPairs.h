#pragma once
// Only the physics sources include this: it names Bullet types.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <memory>

namespace engine {

/// Makes the dispatcher pass over convex trigger pairs that rest: a
/// controller walking on the spot or a trigger inside another keeps waking
/// the pair, but contacts worked out again from the same two poses come out
/// as the manifold already holds them. A pair is passed over only once its
/// last pass at those poses changed nothing in its manifold, so what later
/// passes read is exactly what Bullet would have left.
class RestingTriggerPairs {
public:
    /// The size the configuration's algorithm pool must allow per algorithm.
    static int algorithmSize();

    /// Takes over the dispatcher's convex pairs. Keep it alive as long as the dispatcher.
    RestingTriggerPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
    ~RestingTriggerPairs();
    RestingTriggerPairs(const RestingTriggerPairs&) = delete;
    RestingTriggerPairs& operator=(const RestingTriggerPairs&) = delete;

private:
    std::unique_ptr<btConvexConvexAlgorithm::CreateFunc> m_create;
};

}  // namespace engine
