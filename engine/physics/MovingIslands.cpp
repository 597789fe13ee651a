/*
 * Tags islands by visiting the moving objects alone, except in the first step after objects were
 * added or removed, when Bullet's full passes run. updateActivationState() must come first in a
 * step, since it picks the pass storeIslandActivationState() follows.
 */
#include "engine/physics/MovingIslands.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace engine {

void MovingIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    m_fullPass = m_stale;
    if (m_stale) {
        m_moving.clear();
        for (int i = 0; i < objects.size(); ++i)
            if (!objects[i]->isStaticOrKinematicObject()) m_moving.push_back(i);
        m_stale = false;
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        return;
    }
    int index = 0;
    for (int i : m_moving) {
        btCollisionObject* o = objects[i];
        // Tags count positions in m_moving, not world indices: with {3, 7}, object 7 gets tag 1.
        o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void MovingIslands::storeIslandActivationState(btCollisionWorld* world) {
    if (m_fullPass) return btSimulationIslandManager::storeIslandActivationState(world);
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    btUnionFind& islands = getUnionFind();
    for (int index = 0; index < int(m_moving.size()); ++index) {
        btCollisionObject* o = objects[m_moving[index]];
        o->setIslandTag(islands.find(index));
        // Bullet later reads this field as the object's world index, so element 1 of {3, 7} holds
        // 7.
        islands.getElement(index).m_sz = m_moving[index];
        o->setCompanionId(-1);
    }
}

}  // namespace engine
