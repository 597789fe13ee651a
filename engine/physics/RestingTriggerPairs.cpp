/*
 * Swaps Bullet's convex-convex algorithm for one that remembers its last poses and skips a trigger
 * pair once its contacts have settled. The constructor registers one create function for the
 * matching shape type pairs; the dispatcher then calls it to build an algorithm per pair, which
 * carries its state from pass to pass. Settling takes two full passes at the same poses: the first
 * stores them, the second finds its contacts unchanged, and the third returns early.
 */
#include "engine/physics/RestingTriggerPairs.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <array>
#include <optional>

#include "engine/physics/SameBits.h"

namespace engine {
namespace {

// What the trigger report reads of a point and what Bullet's next pass starts
// from; the solver's own fields stay untouched in pairs without a response.
bool samePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
    return sameBits(a.m_localPointA, b.m_localPointA) && sameBits(a.m_localPointB, b.m_localPointB) &&
           sameBits(a.m_positionWorldOnA, b.m_positionWorldOnA) &&
           sameBits(a.m_positionWorldOnB, b.m_positionWorldOnB) && sameBits(a.m_normalWorldOnB, b.m_normalWorldOnB) &&
           sameBits(a.m_distance1, b.m_distance1) && a.m_partId0 == b.m_partId0 && a.m_partId1 == b.m_partId1 &&
           a.m_index0 == b.m_index0 && a.m_index1 == b.m_index1;
}

// A copy of the contacts, needed because a pass rewrites the manifold in place. Only the first
// `count` entries are filled.
struct Points {
    int count = 0;
    std::array<btManifoldPoint, MANIFOLD_CACHE_SIZE> at;

    explicit Points(const btPersistentManifold& m) : count(m.getNumContacts()) {
        for (int i = 0; i < count; ++i) at[i] = m.getContactPoint(i);
    }
    // Compares slot by slot, so the same contacts in another order count as a change and cost one
    // more full pass.
    bool operator==(const btPersistentManifold& m) const {
        if (count != m.getNumContacts()) return false;
        for (int i = 0; i < count; ++i)
            if (!samePoint(at[i], m.getContactPoint(i))) return false;
        return true;
    }
};

class RestingPairAlgorithm : public btConvexConvexAlgorithm {
public:
    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        const bool trigger =
            !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
        // m_passed comes first because the stored poses hold nothing until a pass has run.
        const bool still =
            m_passed && sameBits(a->getWorldTransform(), m_poseA) && sameBits(b->getWorldTransform(), m_poseB);
        // The manifold and stored poses stay as they are, so the next pass at these poses skips
        // too.
        if (trigger && still && m_resting) return;
        // Only a manifold of its own is written by nothing else between passes.
        const btPersistentManifold* own = m_owned ? getManifold() : nullptr;
        const bool watch = trigger && still && own;
        std::optional<Points> before;
        if (watch) before.emplace(*own);
        btConvexConvexAlgorithm::processCollision(a, b, info, out);
        // Asked after the first pass, since Bullet creates the manifold during it when none was
        // handed in. Bullet lists only a manifold the algorithm owns, so a shared one gives size 0
        // and the pair is never skipped.
        if (!m_passed) {
            btManifoldArray owned;
            getAllContactManifolds(owned);
            m_owned = owned.size() == 1;
            m_passed = true;
        }
        m_poseA = a->getWorldTransform();
        m_poseB = b->getWorldTransform();
        // `watch` guards the read of `before`, which is empty without it. A move makes `still`
        // false and so clears this, and the pair must settle again.
        m_resting = watch && *before == *own;
    }

private:
    btTransform m_poseA, m_poseB;  // of the last pass
    bool m_passed = false;
    bool m_owned = false;
    bool m_resting = false;  // the last pass, from these poses, changed nothing
};

class RestingPairCreateFunc : public btConvexConvexAlgorithm::CreateFunc {
public:
    // Takes over Bullet's solver and perturbation settings, so full passes give the contacts
    // Bullet's own algorithm would.
    explicit RestingPairCreateFunc(const btConvexConvexAlgorithm::CreateFunc& bullets)
        : CreateFunc(bullets.m_pdSolver) {
        m_numPerturbationIterations = bullets.m_numPerturbationIterations;
        m_minimumPointsPerturbationThreshold = bullets.m_minimumPointsPerturbationThreshold;
    }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RestingPairAlgorithm));
        return new (mem) RestingPairAlgorithm(ci.m_manifold, ci, a, b, m_pdSolver, m_numPerturbationIterations,
                                              m_minimumPointsPerturbationThreshold);
    }
};

}  // namespace

int RestingTriggerPairs::algorithmSize() {
    return sizeof(RestingPairAlgorithm);
}

RestingTriggerPairs::RestingTriggerPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i)
        for (int j = 0; j < MAX_BROADPHASE_COLLISION_TYPES; ++j) {
            auto* bullets =
                dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(config.getCollisionAlgorithmCreateFunc(i, j));
            if (!bullets) continue;
            // The first convex entry found sets the settings that later entries are compared with.
            if (!m_create) m_create = std::make_unique<RestingPairCreateFunc>(*bullets);
            // Pairs Bullet set up otherwise keep their own.
            if (bullets->m_pdSolver != m_create->m_pdSolver ||
                bullets->m_numPerturbationIterations != m_create->m_numPerturbationIterations ||
                bullets->m_minimumPointsPerturbationThreshold != m_create->m_minimumPointsPerturbationThreshold)
                continue;
            // The dispatcher keeps this raw pointer, so m_create must outlive its use.
            dispatcher.registerCollisionCreateFunc(i, j, m_create.get());
        }
}

RestingTriggerPairs::~RestingTriggerPairs() = default;

}  // namespace engine
