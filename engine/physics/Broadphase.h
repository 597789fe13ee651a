#pragma once
// Bullet's tree broadphase, counting the objects that enter and leave it.
// Physics sources only.
#include <btBulletCollisionCommon.h>

#include <cstdint>

namespace engine {

class Broadphase : public btDbvtBroadphase {
public:
    /// Rises whenever a collision object is added to or removed from the world,
    /// and so whenever one is rebuilt with a new shape or kind.
    std::uint64_t proxyChanges() const { return m_proxyChanges; }

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override {
        ++m_proxyChanges;
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        ++m_proxyChanges;
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

private:
    std::uint64_t m_proxyChanges = 0;
};

}  // namespace engine
