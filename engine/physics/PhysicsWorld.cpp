#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/physics/MovingIslands.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SameBits.h"

namespace engine {
namespace {

// Collision groups. Statics, kinematic bodies and controllers never need
// contacts with each other, which keeps the house's walls out of the pair list.
constexpr int kGroupStatic = 1;
constexpr int kGroupDynamic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 8;
constexpr int kGroupController = 16;
constexpr int kMaskAll = kGroupStatic | kGroupDynamic | kGroupKinematic | kGroupTrigger | kGroupController;
// Bullet pairs two objects when each one's mask holds the other's group. This mask is 2 | 8 = 10,
// so a wall (group 1) and a kinematic body (group 4) refuse each other, as 4 & 10 is 0, while
// dynamic bodies and triggers, with kMaskAll, meet both.
constexpr int kMaskFixed = kGroupDynamic | kGroupTrigger;

// A contact this close counts as touching; persistent manifolds keep points a
// little apart, which must not count.
constexpr float kTouchDistance = 1e-4f;
constexpr float kFriction = 0.6f;
// Triangles get a skin of this much, metres: with none, contact with a thin
// box was found too late and the box slipped through.
constexpr float kMeshMargin = 0.02f;
constexpr float kMaxRayLength = 1e5f;
// How far (units) a ray's narrow phase may place a hit outside the box it came from.
constexpr float kRaySlack = 0.05f;

// Relies on each object added to the Bullet world carrying a Proxy as its user pointer. Both
// places that add objects set it first.
const Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr; }

Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

btTransform frame(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

// The collider's own frame: its object's pose moved by the scaled centre.
// Controllers stand upright and ignore scale.
btTransform colliderFrame(const ColliderEntry& e, const Pose& p) {
    if (e.controller) return btTransform(btQuaternion::getIdentity(), toBt(p.position + p.rotation.rotate(e.collider->center())));
    return frame(p.position + p.rotation.rotate(mul(p.scale, e.collider->center())), p.rotation);
}

void warnMeshOnce(std::string_view name) {
    // Static, so a name is reported once per process however often its shape is rebuilt. The
    // transparent comparator lets the set be searched by a string_view.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(std::string(name)).second)
        std::fprintf(stderr, "vexmor: mesh collider \"%.*s\" is not a primitive; it collides with nothing\n",
                     static_cast<int>(name.size()), name.data());
}

// Bullet rounds box edges by the margin. Fixed boxes get a small one, so
// steps and ledges keep sharp edges; moving ones the usual, for stability.
ShapeHolder boxShape(Vec3 halfExtents, bool moving) {
    ShapeHolder h;
    // A zero or tiny size still gives a box with some thickness and volume.
    Vec3 e{std::max(halfExtents.x, 1e-3f), std::max(halfExtents.y, 1e-3f), std::max(halfExtents.z, 1e-3f)};
    auto box = std::make_unique<btBoxShape>(toBt(e));
    // The margin is also held to a quarter of the thinnest half extent. A moving plate of half
    // thickness 0.02 gets 0.005, where the usual 0.04 would be thicker than the plate.
    box->setMargin(std::min(moving ? 0.04f : 0.01f, 0.25f * std::min({e.x, e.y, e.z})));
    h.shape = std::move(box);
    h.volume = 8 * e.x * e.y * e.z;
    return h;
}

// Builds the Bullet shape for a collider at a world scale. Bodies can only
// carry convex shapes, so meshes become hulls there.
ShapeHolder makeShape(const ColliderShape& s, Vec3 scale, bool convexOnly) {
    constexpr float kPi = 3.14159265358979f;
    ShapeHolder h;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return boxShape(absolute(mul(s.size, scale)) * 0.5f, convexOnly);
        case ColliderShape::Kind::Sphere: {
            float r = std::max(std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z}), 1e-3f);
            h.shape = std::make_unique<btSphereShape>(r);
            h.volume = 4.0f / 3.0f * kPi * r * r * r;
            return h;
        }
        case ColliderShape::Kind::Capsule: {
            float r = std::max(std::fabs(s.radius) * std::max(scale.x, scale.z), 1e-3f);
            float length = std::max(std::fabs(s.height) * scale.y, 2 * r);
            h.shape = std::make_unique<btCapsuleShape>(r, length - 2 * r);
            h.volume = kPi * r * r * (length - 2 * r) + 4.0f / 3.0f * kPi * r * r * r;
            return h;
        }
        case ColliderShape::Kind::Mesh: {
            if (s.mesh == "box") return boxShape(scale * 0.5f, convexOnly);
            const TriangleMesh* mesh = primitiveMesh(s.mesh);
            if (!mesh || mesh->positions.empty()) {
                warnMeshOnce(s.mesh);
                return h;
            }
            if (convexOnly) {
                auto hull = std::make_unique<btConvexHullShape>();
                Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
                for (Vec3 p : mesh->positions) {
                    Vec3 v = mul(p, scale);
                    hull->addPoint(toBt(v), false);
                    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
                }
                hull->recalcLocalAabb();
                Vec3 d = hi - lo;
                h.volume = std::max(d.x, 0.01f) * std::max(d.y, 0.01f) * std::max(d.z, 0.01f);
                h.shape = std::move(hull);
                return h;
            }
            h.mesh = std::make_unique<btTriangleMesh>(true, false);
            const auto& idx = mesh->indices;
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
                h.mesh->addTriangle(toBt(mul(mesh->positions[idx[t]], scale)), toBt(mul(mesh->positions[idx[t + 1]], scale)),
                                    toBt(mul(mesh->positions[idx[t + 2]], scale)), false);
            h.shape = std::make_unique<btBvhTriangleMeshShape>(h.mesh.get(), true);
            h.shape->setMargin(kMeshMargin);
            return h;
        }
    }
    return h;
}

// Rejects pairs Bullet should never look at: by group, on the same body or
// controller, or ignored on request.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& impl) : m_impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // An installed callback replaces Bullet's own group and mask test, so that test has to be
        // made here.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const Proxy* pa = proxyOf(static_cast<const btCollisionObject*>(a->m_clientObject));
        const Proxy* pb = proxyOf(static_cast<const btCollisionObject*>(b->m_clientObject));
        if (!pa || !pb) return true;
        // Colliders on one object, or with the same nearest body or controller above them, share
        // this root and do not pair.
        if (pa->groupRoot == pb->groupRoot) return false;
        // Covers a body carried under a controller: it has a group root of its own but shares the
        // controller root. The null test matters, because two things outside any controller would
        // otherwise match.
        if (pa->controllerRoot && pa->controllerRoot == pb->controllerRoot) return false;
        // Testing for an empty list first spares the usual case the walk over members that ignored
        // makes.
        return m_impl.m_ignored.empty() || !m_impl.ignored(*pa, *pb);
    }

private:
    const PhysicsWorld::Impl& m_impl;
};

bool stillKinematic(const Proxy* p) {
    return p && p->kind == ProxyKind::Body && p->body->builtKinematic && !p->body->movedByCode;
}

// Bullet keeps kinematic bodies awake, so it would test each one against
// every trigger around it each step. A kinematic body that stood still and a
// trigger that did too touch as they did: their contacts are left as they were.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl& impl) : btCollisionDispatcher(config), m_impl(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const Proxy* pa = proxyOf(a);
        const Proxy* pb = proxyOf(b);
        if (stillKinematic(pa)) return !resting(pb, b);
        if (stillKinematic(pb)) return !resting(pa, a);
        return true;
    }
    // Bullet's own pass, in the same order, without its calls for the many
    // pairs of two sleeping objects, which it would only turn away. The
    // trigger report reads each pair's contacts on the way.
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher* d) override {
        if (info.m_deterministicOverlappingPairs)
            return btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, d);
        // What the report reads has something awake in it, which Bullet
        // keeps active, unless it switched an object off on the way here.
        const bool awakeActive = std::all_of(m_impl.m_awakeObjects.begin(), m_impl.m_awakeObjects.end(),
                                             [](const btCollisionObject* o) { return o->isActive(); });
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            const bool active = a->isActive() || b->isActive();
            if (active) getNearCallback()(pair, *this, info);
            if (active || !awakeActive) m_impl.collectTouch(pair);
        }
        m_impl.touchCollected = true;
    }

private:
    static bool resting(const Proxy* p, const btCollisionObject* o) {
        // reportTriggers puts woken triggers back to sleep after the step, so an active one here
        // was built, moved or woken since then and must be tested again.
        return p && p->kind == ProxyKind::Trigger && !o->isActive();
    }

    PhysicsWorld::Impl& m_impl;
};

// Bullet works out each awake kinematic body's velocity every step from how
// it moved since the last. A body that stood still then and stands still
// now would get the very velocity it holds, so it is left with it.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* bp, btConstraintSolver* s, btCollisionConfiguration* c,
                  const std::vector<std::unique_ptr<BodyEntry>>& bodies, const std::vector<ColliderEntry*>& awake)
        : btDiscreteDynamicsWorld(d, bp, s, c), m_bodies(bodies), m_awake(awake) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islands = new (btAlignedAlloc(sizeof(MovingIslands), 16)) MovingIslands();
        m_islandManager = m_islands;
    }

    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        m_islands->objectsChanged();
    }
    void removeCollisionObject(btCollisionObject* o) override {
        btDiscreteDynamicsWorld::removeCollisionObject(o);
        m_islands->objectsChanged();
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        m_islands->objectsChanged();
    }

    // Bullet looks at every object for the awake ones. Only bodies and the
    // statics woken for this step can be awake: the rest are put to sleep
    // after each step. They are refreshed in the world's order, as Bullet does.
    void updateAabbs() override {
        if (m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
        m_active.clear();
        auto note = [&](btCollisionObject* o) {
            if (o && o->getWorldArrayIndex() >= 0 && o->isActive()) m_active.push_back(o);
        };
        for (const auto& b : m_bodies) note(b->body.get());
        for (const ColliderEntry* e : m_awake) note(e->object.get());
        std::sort(m_active.begin(), m_active.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (btCollisionObject* o : m_active) updateSingleAabb(o);
    }

    // Bullet damps each body's velocity and predicts where it moves to. A
    // body that holds no velocity keeps none and is predicted from its pose
    // alone; standing where it stood, it would get the prediction it holds.
    void predictUnconstraintMotion(btScalar step) override {
        auto still = [](const btRigidBody& body) {
            const btVector3 none(0, 0, 0);
            return sameBits(body.getLinearVelocity(), none) && sameBits(body.getAngularVelocity(), none);
        };
        for (const auto& b : m_bodies) {
            btRigidBody* body = b->body.get();
            if (!body || body->getWorldArrayIndex() < 0 || body->isStaticOrKinematicObject()) continue;
            BodyEntry::Prediction& last = b->prediction;
            if (last.held && still(*body) && sameBits(body->getWorldTransform(), last.from) &&
                sameBits(body->getInterpolationWorldTransform(), last.to))
                continue;
            body->applyDamping(step);
            body->predictIntegratedTransform(step, body->getInterpolationWorldTransform());
            last.held = still(*body);
            if (last.held) last = {true, body->getWorldTransform(), body->getInterpolationWorldTransform()};
        }
    }

    void saveKinematicState(btScalar step) override {
        for (const auto& b : m_bodies) {
            btRigidBody* body = b->body.get();
            if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
            BodyEntry::Rest& rest = b->rest;
            const btTransform& at = body->getWorldTransform();
            const bool still = !body->getMotionState() && sameBits(at, body->getInterpolationWorldTransform());
            if (still && rest.still && rest.step == step && sameBits(at, rest.at) &&
                sameBits(body->getLinearVelocity(), rest.linear) && sameBits(body->getAngularVelocity(), rest.angular) &&
                sameBits(body->getInterpolationLinearVelocity(), rest.linear) &&
                sameBits(body->getInterpolationAngularVelocity(), rest.angular))
                continue;
            body->saveKinematicState(step);
            rest = {still, step, at, body->getLinearVelocity(), body->getAngularVelocity()};
        }
    }

private:
    const std::vector<std::unique_ptr<BodyEntry>>& m_bodies;
    const std::vector<ColliderEntry*>& m_awake;
    MovingIslands* m_islands;  // owned by Bullet, which frees it with the world
    std::vector<btCollisionObject*> m_active;
};

// Linear drag as Bullet's damping: velocity falls by exp(-drag * t).
float damping(float drag) { return 1.0f - std::exp(-std::max(drag, 0.0f)); }

void sendTrigger(Object& receiver, TouchEvent::Kind kind, Collider& other) {
    // An earlier callback in the same step may have switched the receiver off.
    if (!receiver.active() || receiver.destroyed()) return;
    static constexpr Behaviour::Hook kHooks[] = {Behaviour::kTriggerEnter, Behaviour::kTriggerStay, Behaviour::kTriggerExit};
    // The event kind is the index, so the table must keep the order Enter, Stay, Exit of the enum.
    const Behaviour::Hook hook = kHooks[kind];
    const auto& components = receiver.components();
    // Indexed, with the size read again each time round, because a callback may add components and
    // move the list's storage. Each component's state is tested just before its own call, so one
    // callback can silence a later one.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Behaviour* c = components[i].get();
        if (!c->usesHook(hook) || !c->activeAndEnabled()) continue;
        switch (kind) {
            case TouchEvent::Enter: c->onTriggerEnter(other); break;
            case TouchEvent::Stay: c->onTriggerStay(other); break;
            case TouchEvent::Exit: c->onTriggerExit(other); break;
        }
    }
}

}  // namespace

// Impl: lifetime --------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    btDefaultCollisionConstructionInfo pools;
    pools.m_customCollisionAlgorithmMaxElementSize =
        std::max(RestingTriggerPairs::algorithmSize(), SphereTriggerPairs::algorithmSize());
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
    restingPairs = std::make_unique<RestingTriggerPairs>(*dispatcher, *config);
    // After the resting pairs: it takes their sphere-box trigger pairs over.
    spherePairs = std::make_unique<SphereTriggerPairs>(*dispatcher, *config);
    broadphase = std::make_unique<Broadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get(), m_bodies, m_awake);
    world->setGravity(toBt(gravity));
    // Only objects that moved get new bounds; the many statics stay put.
    world->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
}

PhysicsWorld::Impl::~Impl() {
    // Constraints refer to bodies, so joints go first. Components may outlive the world; clearing
    // both of their pointers keeps their later disable or destructor from reaching into freed
    // memory.
    for (auto& j : m_joints) {
        destroyConstraint(*j);
        PhysicsAccess::entry(*j->joint) = nullptr;
        PhysicsAccess::physics(*j->joint) = nullptr;
    }
    for (auto& b : m_bodies) {
        destroyBody(*b);
        PhysicsAccess::entry(*b->rigidbody) = nullptr;
        PhysicsAccess::physics(*b->rigidbody) = nullptr;
    }
    for (auto& e : m_colliders) {
        if (!e) continue;
        destroyStandalone(*e);
        PhysicsAccess::entry(*e->collider) = nullptr;
        PhysicsAccess::physics(*e->collider) = nullptr;
    }
    // A disabled collider has no entry in the loop above but still points at the world while an
    // ignored pair names it.
    for (auto& [a, b] : m_ignored) {
        PhysicsAccess::physics(const_cast<Collider&>(*a)) = nullptr;
        PhysicsAccess::physics(const_cast<Collider&>(*b)) = nullptr;
    }
    // Unhooked and destroyed by hand while the pair cache and dispatcher still exist, because the
    // world uses both as it goes.
    world->getPairCache()->setOverlapFilterCallback(nullptr);
    world.reset();
}

// Transform tracking ------------------------------------------------------------

TransformNode* PhysicsWorld::Impl::acquireNode(Object& o) {
    const ObjectSlot* key = o.slot().get();
    if (auto it = m_nodes.find(key); it != m_nodes.end()) {
        ++it->second->refs;
        return it->second;
    }
    scene = &o.world();
    TransformNode* n = m_nodePool.make();
    n->object = &o;
    n->slot = o.slot();
    n->parent = o.parent() ? acquireNode(*o.parent()) : nullptr;
    if (n->parent) n->parent->children.push_back(n);
    n->localPosition = o.localPosition();
    n->localRotation = o.localRotation();
    n->localScale = o.localScale();
    n->changedTick = tick;
    nodeChanged(*n);
    n->refs = 1;
    m_nodes.emplace(key, n);
    return n;
}

void PhysicsWorld::Impl::releaseNode(TransformNode* n) {
    while (n && --n->refs == 0) {
        TransformNode* parent = n->parent;
        if (parent) std::erase(parent->children, n);
        if (n->queued) std::erase(m_changedNodes, n);
        m_nodes.erase(n->slot.get());
        m_nodePool.release(n);
        n = parent;
    }
}

void PhysicsWorld::Impl::takeMoves() {
    if (!scene) return;
    scene->takeMoved(m_moved);
    for (Object* o : m_moved) {
        if (!o) continue;
        if (auto it = m_nodes.find(o->slot().get()); it != m_nodes.end()) refreshNode(*it->second, *o);
    }
}

void PhysicsWorld::Impl::refreshNode(TransformNode& n, Object& o) {
    Object* parent = o.parent();
    if (parent != (n.parent ? n.parent->object : nullptr)) {
        TransformNode* old = n.parent;
        if (old) std::erase(old->children, &n);
        n.parent = parent ? acquireNode(*parent) : nullptr;
        if (n.parent) n.parent->children.push_back(&n);
        releaseNode(old);
        nodeChanged(n);
        n.reparented = true;
    }
    // Writing back the same values is not a move.
    if (!(o.localPosition() == n.localPosition) || !(o.localRotation() == n.localRotation) ||
        !(o.localScale() == n.localScale)) {
        n.localPosition = o.localPosition();
        n.localRotation = o.localRotation();
        n.localScale = o.localScale();
        nodeChanged(n);
    }
}

void PhysicsWorld::Impl::nodeChanged(TransformNode& n) {
    n.ownChangedTick = tick;
    if (!n.queued) {
        n.queued = true;
        m_changedNodes.push_back(&n);
    }
}

void PhysicsWorld::Impl::refreshChain(TransformNode* n) {
    // A parent is only followed after its live child has shown it is still
    // its parent: no dead reads.
    for (; n; n = n->parent) refreshNode(*n, *n->object);
}

std::uint64_t PhysicsWorld::Impl::checkNode(TransformNode* n) {
    if (n->checkedTick == tick) return n->changedTick;
    n->checkedTick = tick;
    // Structure is worked out again where the pass meets the change.
    if (n->reparented) {
        n->reparented = false;
        structureDirty = true;
    }
    std::uint64_t changed = n->ownChangedTick;
    if (n->parent) changed = std::max(changed, checkNode(n->parent));
    n->changedTick = changed;
    return changed;
}

// A node's world pose changed when its own values or those of a parent did:
// only the subtrees under nodes that changed need looking at.
bool PhysicsWorld::Impl::walkChanges() {
    bool reparented = false;
    for (TransformNode* n : m_changedNodes) {
        n->queued = false;
        if (n->walkedTick == tick) continue;
        std::uint64_t above = 0;
        for (const TransformNode* p = n->parent; p; p = p->parent) above = std::max(above, p->ownChangedTick);
        walkSubtree(*n, above, reparented);
    }
    m_changedNodes.clear();
    return reparented;
}

// As checkNode would find them, without its other work: a re-parented node
// sends the step down the full pass, which takes that in order.
void PhysicsWorld::Impl::walkSubtree(TransformNode& n, std::uint64_t above, bool& reparented) {
    n.walkedTick = tick;
    n.changedTick = std::max(n.ownChangedTick, above);
    reparented = reparented || n.reparented;
    for (ColliderEntry* e : n.entries) listToSync(*e);
    for (TransformNode* c : n.children)
        if (c->walkedTick != tick) walkSubtree(*c, n.changedTick, reparented);
}

// Once a step: a collider can be under several changed nodes and written to.
void PhysicsWorld::Impl::listToSync(ColliderEntry& e) {
    if (e.listedTick == tick) return;
    e.listedTick = tick;
    m_toSync.push_back(&e);
}

const Pose& PhysicsWorld::Impl::pose(TransformNode* n) {
    // Needs checkNode to have run for this tick, since changedTick is the cache key. The initial
    // poseTick matches no real tick, so the first call computes.
    if (n->poseTick == n->changedTick) return n->pose;
    if (n->parent) {
        const Pose& pp = pose(n->parent);
        // As Object::position: the parent's own scale applies to the offset.
        n->pose.position = pp.position + pp.rotation.rotate(mul(n->parent->localScale, n->localPosition));
        n->pose.rotation = pp.rotation * n->localRotation;
        // Scale gathers down the whole chain, while the offset above uses the parent's own scale
        // alone. With a grandparent scaled by 3 and a parent by 2, shapes here grow sixfold but
        // the offset is doubled.
        n->pose.scale = mul(pp.scale, n->localScale);
    } else {
        n->pose = {n->localPosition, n->localRotation, n->localScale};
    }
    n->poseTick = n->changedTick;
    return n->pose;
}

// Lookups -------------------------------------------------------------------------

BodyEntry* PhysicsWorld::Impl::findOwner(const Object& o) const {
    // The climb starts at the object itself, so the nearest body wins over one further up. With no
    // bodies registered the climb is skipped.
    if (m_bodyByObject.empty()) return nullptr;
    for (const Object* p = &o; p; p = p->parent())
        if (auto it = m_bodyByObject.find(p); it != m_bodyByObject.end()) return it->second;
    return nullptr;
}

const Object* PhysicsWorld::Impl::groupRootOf(const ColliderEntry& e) const {
    const Object& own = e.collider->object();
    // Falls back to the collider's own object, never null, so two loose colliders on one object
    // share a root and loose ones on different objects do not.
    if (m_bodyByObject.empty() && m_controllerByObject.empty()) return &own;
    for (const Object* p = &own; p; p = p->parent())
        if (m_bodyByObject.count(p) || m_controllerByObject.count(p)) return p;
    return &own;
}

const Object* PhysicsWorld::Impl::controllerRootOf(const Object& o) const {
    if (m_controllerByObject.empty()) return nullptr;
    for (const Object* p = &o; p; p = p->parent())
        if (m_controllerByObject.count(p)) return p;
    return nullptr;
}

Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
    const Proxy* p = proxyOf(o);
    if (!p) return nullptr;
    if (p->kind != ProxyKind::Body) return p->collider->collider;
    const auto& children = p->body->children;
    // Bullet's child numbers date from the last rebuild. A collider removed since then has left a
    // null in its place, and the answer is then null.
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size()) || !children[childIndex]) return nullptr;
    return children[childIndex]->collider;
}

namespace {
template <class F>
void forEachCollider(const Proxy& p, F&& f) {
    // A body's proxy stands for all its members, other proxies for one collider. Members removed
    // since the last rebuild are null and skipped.
    if (p.kind != ProxyKind::Body) {
        f(p.collider->collider);
        return;
    }
    for (const ColliderEntry* m : p.body->members)
        if (m) f(m->collider);
}

std::pair<const Collider*, const Collider*> ordered(const Collider* a, const Collider* b) {
    // Comparing unrelated pointers with < has no guaranteed order, but std::less has. Either
    // argument order gives the same key, so a pair is stored once.
    return std::less<const Collider*>()(a, b) ? std::pair(a, b) : std::pair(b, a);
}
}  // namespace

bool PhysicsWorld::Impl::ignoredWith(const Collider& c, const Proxy& p) const {
    bool found = false;
    forEachCollider(p, [&](const Collider* other) { found = found || m_ignored.count(ordered(&c, other)); });
    return found;
}

bool PhysicsWorld::Impl::ignored(const Proxy& a, const Proxy& b) const {
    // Bullet filters whole objects, so one ignored combination is enough: if one box of a two-box
    // body is ignored with a wall, the pair of body and wall is refused.
    bool found = false;
    forEachCollider(a, [&](const Collider* c) { found = found || ignoredWith(*c, b); });
    return found;
}

// Registration ----------------------------------------------------------------------

void PhysicsWorld::Impl::addCollider(Collider& c) {
    ColliderEntry* e = m_colliderPool.make();
    e->collider = &c;
    e->controller = dynamic_cast<CharacterController*>(&c);
    e->serial = nextSerial++;
    e->slot = m_colliders.size();
    e->node = acquireNode(c.object());
    e->node->entries.push_back(e);
    e->proxy.collider = e;
    e->proxy.kind = e->controller ? ProxyKind::Controller : ProxyKind::Solid;
    if (e->controller && m_controllerByObject.emplace(&c.object(), e).second) structureDirty = true;
    PhysicsAccess::entry(c) = e;
    m_colliders.push_back(e);
    m_changed.push_back(e);
    added = true;
}

void PhysicsWorld::Impl::colliderChanged(ColliderEntry& e) {
    if (e.fieldsChanged) return;
    e.fieldsChanged = true;
    m_changed.push_back(&e);
}

bool PhysicsWorld::Impl::asBuilt(const ColliderEntry& e) const {
    return e.collider->hasShape(e.builtShape) && e.collider->center() == e.builtCenter &&
           e.isTrigger() == e.builtTrigger;
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderEntry* e = PhysicsAccess::entry(c);
    if (!e) return;
    // Switched off: its pairs end without an exit.
    std::erase_if(m_touching, [&](const TouchPair& p) { return p.a == &c || p.b == &c; });
    if (e->memberOf) {
        std::replace(e->memberOf->members.begin(), e->memberOf->members.end(), e, static_cast<ColliderEntry*>(nullptr));
        std::replace(e->memberOf->children.begin(), e->memberOf->children.end(), e, static_cast<ColliderEntry*>(nullptr));
        e->memberOf->compoundDirty = true;
    }
    destroyStandalone(*e);
    if (e->controller) {
        if (auto it = m_controllerByObject.find(&c.object()); it != m_controllerByObject.end() && it->second == e)
            m_controllerByObject.erase(it);
        structureDirty = true;
    }
    std::erase(e->node->entries, e);
    releaseNode(e->node);
    if (e->fieldsChanged) std::erase(m_changed, e);
    PhysicsAccess::entry(c) = nullptr;
    m_colliders[e->slot] = nullptr;
    m_colliderPool.release(e);
    ++m_removedColliders;
    ++m_removals;
}

bool PhysicsWorld::Impl::inIgnoreList(const Collider& c) const {
    for (const auto& [a, b] : m_ignored)
        if (a == &c || b == &c) return true;
    return false;
}

void PhysicsWorld::Impl::forget(const Collider& c) {
    std::vector<const Collider*> partners;
    std::erase_if(m_ignored, [&](const auto& p) {
        if (p.first != &c && p.second != &c) return false;
        ++m_ignoreChanges;
        partners.push_back(p.first == &c ? p.second : p.first);
        return true;
    });
    for (const Collider* other : partners) letGo(*other);
}

void PhysicsWorld::Impl::letGo(const Collider& c) {
    // An enabled collider keeps its pointer through its entry, a disabled one through the ignore
    // list. With neither, the world would have no way to clear the pointer when it is destroyed.
    if (!PhysicsAccess::entry(c) && !inIgnoreList(c)) PhysicsAccess::physics(const_cast<Collider&>(c)) = nullptr;
}

void PhysicsWorld::Impl::addBody(Rigidbody& r) {
    // Held by unique pointer, so the addresses kept in the proxy, the map, the component and
    // Bullet's user pointer survive growth of the list.
    auto b = std::make_unique<BodyEntry>();
    b->rigidbody = &r;
    b->serial = nextSerial++;
    b->node = acquireNode(r.object());
    b->proxy.kind = ProxyKind::Body;
    b->proxy.body = b.get();
    b->proxy.groupRoot = &r.object();
    b->primary = m_bodyByObject.emplace(&r.object(), b.get()).second;  // a second body on one object waits its turn
    PhysicsAccess::entry(r) = b.get();
    structureDirty = true;
    added = true;
    m_bodies.push_back(std::move(b));
}

void PhysicsWorld::Impl::removeBody(Rigidbody& r) {
    BodyEntry* b = PhysicsAccess::entry(r);
    if (!b) return;
    if (b->body) {
        // Saved on the component before the Bullet body goes; rebuildBody reads them if the
        // component is enabled again.
        PhysicsAccess::storedVelocity(r) = fromBt(b->body->getLinearVelocity());
        PhysicsAccess::storedAngularVelocity(r) = fromBt(b->body->getAngularVelocity());
    }
    // Constraints point at the Bullet body, so they must be gone before it is destroyed.
    releaseJointsOf(*b);
    destroyBody(*b);
    // Members lose their compound, so each must become a standalone object or join another body
    // further up; the next sync decides which.
    for (ColliderEntry* m : b->members)
        if (m) {
            m->memberOf = nullptr;
            m->childIndex = -1;
            m->needsBuild = true;
        }
    // Also reaches attached triggers, which name the body as owner without being members.
    for (auto& e : m_colliders)
        if (e && e->owner == b) {
            e->owner = nullptr;
            e->resolved = false;
        }
    if (auto it = m_bodyByObject.find(&r.object()); it != m_bodyByObject.end() && it->second == b) {
        m_bodyByObject.erase(it);
        // The list is in creation order, so the oldest remaining body on this object takes over.
        // syncBodies passes over a body until it is primary.
        for (auto& other : m_bodies)
            if (other.get() != b && &other->rigidbody->object() == &r.object()) {
                m_bodyByObject.emplace(&r.object(), other.get());
                other->primary = true;
                break;
            }
    }
    releaseNode(b->node);
    PhysicsAccess::entry(r) = nullptr;
    structureDirty = true;
    // Comes last, because it frees the entry that b points to.
    std::erase_if(m_bodies, [&](const std::unique_ptr<BodyEntry>& x) { return x.get() == b; });
}

void PhysicsWorld::Impl::addJoint(HingeJoint& j) {
    // Just records the joint. syncJoints makes the constraint once a body with a Bullet object is
    // found at or above it.
    auto e = std::make_unique<JointEntry>();
    e->joint = &j;
    e->serial = nextSerial++;
    PhysicsAccess::entry(j) = e.get();
    m_joints.push_back(std::move(e));
}

void PhysicsWorld::Impl::removeJoint(HingeJoint& j) {
    JointEntry* e = PhysicsAccess::entry(j);
    if (!e) return;
    destroyConstraint(*e);
    PhysicsAccess::entry(j) = nullptr;
    std::erase_if(m_joints, [&](const std::unique_ptr<JointEntry>& x) { return x.get() == e; });
}

void PhysicsWorld::Impl::compact() {
    std::erase(m_colliders, nullptr);
    // removeCollider finds its place in the list through the slot, so the slots must be renumbered
    // along with the move.
    for (std::size_t i = 0; i < m_colliders.size(); ++i) m_colliders[i]->slot = i;
    m_removedColliders = 0;
}

// Building -----------------------------------------------------------------------------

void PhysicsWorld::Impl::wake(ColliderEntry& e) {
    // An active static object makes Bullet refresh its contacts even with sleeping neighbours. The
    // list remembers it so that reportTriggers can put it back to sleep, and the flag keeps it
    // from being listed twice.
    if (e.object) e.object->setActivationState(ACTIVE_TAG);
    if (!e.awake) {
        e.awake = true;
        m_awake.push_back(&e);
    }
}

void PhysicsWorld::Impl::destroyStandalone(ColliderEntry& e) {
    if (e.object) {
        // The Bullet object refers to the shape, so it leaves the world before the holder is
        // emptied. Calling this with nothing built is harmless.
        world->removeCollisionObject(e.object.get());
        e.object.reset();
    }
    e.holder = ShapeHolder{};
    if (e.awake) {
        // Entries are recycled by the pool, so a pointer left in this list would later name a
        // different collider.
        std::erase(m_awake, &e);
        e.awake = false;
    }
}

void PhysicsWorld::Impl::buildStandalone(ColliderEntry& e, const Pose& p) {
    destroyStandalone(e);
    bool trigger = e.isTrigger();
    e.builtShape = e.collider->shape();
    e.builtCenter = e.collider->center();
    e.builtScale = absolute(p.scale);
    e.builtTrigger = trigger;
    e.needsBuild = false;
    e.syncedTick = tick;
    e.holder = makeShape(e.builtShape, e.controller ? Vec3{1, 1, 1} : e.builtScale, false);
    if (!e.holder.shape) return;

    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.holder.shape.get());
    btTransform t = colliderFrame(e, p);
    obj->setWorldTransform(t);
    obj->setInterpolationWorldTransform(t);
    int flags = (e.controller || e.kinematic) ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(kFriction);
    e.proxy.kind = e.controller ? ProxyKind::Controller : trigger ? ProxyKind::Trigger : ProxyKind::Solid;
    obj->setUserPointer(&e.proxy);
    int group = e.controller ? kGroupController : trigger ? kGroupTrigger : kGroupStatic;
    world->addCollisionObject(obj.get(), group, trigger ? kMaskAll : kMaskFixed);
    e.object = std::move(obj);
    e.lastPosition = fromBt(t.getOrigin());
    // Its first step finds its contacts even against sleeping neighbours.
    wake(e);
}

void PhysicsWorld::Impl::syncStandalone(ColliderEntry& e) {
    // Unchanged fields are as built: the collider itself need not be read.
    bool changed = e.fieldsChanged;
    bool moved = e.node->changedTick > e.syncedTick || (changed && !(e.collider->center() == e.builtCenter));
    bool rebuild = e.needsBuild || (changed && (!e.collider->hasShape(e.builtShape) || e.isTrigger() != e.builtTrigger));
    if (!rebuild && moved && !e.controller && !(absolute(pose(e.node).scale) == e.builtScale)) rebuild = true;
    if (rebuild) {
        buildStandalone(e, pose(e.node));
        return;
    }
    if (!moved || !e.object) return;

    btTransform t = colliderFrame(e, pose(e.node));
    Vec3 at = fromBt(t.getOrigin());
    if (e.controller) {
        // A move() already put the capsule here; anything else is code teleporting it.
        if (distance(at, fromBt(e.object->getWorldTransform().getOrigin())) > 1e-3f) e.teleported = true;
    } else if (distance(at, e.lastPosition) > teleportDistance) {
        e.teleported = true;
    }
    e.object->setWorldTransform(t);
    if (!e.kinematic && !e.controller) {
        // Moved by code: kinematic from now on, so it wakes the bodies it pushes into.
        e.kinematic = true;
        e.object->setCollisionFlags((e.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    world->updateSingleAabb(e.object.get());
    wake(e);
    e.lastPosition = at;
    e.builtCenter = e.collider->center();
    e.syncedTick = tick;
}

void PhysicsWorld::Impl::resolveStructure() {
    for (ColliderEntry* e : m_colliders) {
        // With a clean structure just the unresolved entries are worked out. When it is dirty all
        // are, since a new body or parent can change the answer for anything below it.
        if (!e || (e->resolved && !structureDirty)) continue;
        // A controller never rides on a body. A trigger under a body gets it as owner but not as
        // compound, so it stays a standalone object that follows the transform.
        BodyEntry* owner = e->controller ? nullptr : findOwner(e->collider->object());
        BodyEntry* member = owner && !e->isTrigger() ? owner : nullptr;
        if (member != e->memberOf) {
            if (e->memberOf) {
                std::replace(e->memberOf->members.begin(), e->memberOf->members.end(), e, static_cast<ColliderEntry*>(nullptr));
                std::replace(e->memberOf->children.begin(), e->memberOf->children.end(), e, static_cast<ColliderEntry*>(nullptr));
                e->memberOf->compoundDirty = true;
            }
            if (member) {
                // The collider will now exist inside the compound; leaving its own object in the
                // world would make it collide twice.
                destroyStandalone(*e);
                member->members.push_back(e);
                member->compoundDirty = true;
            } else {
                e->needsBuild = true;
            }
            e->memberOf = member;
            e->childIndex = -1;
        }
        e->owner = owner;
        const Object* root = groupRootOf(*e);
        const Object* controllerRoot = controllerRootOf(e->collider->object());
        if (root != e->proxy.groupRoot || controllerRoot != e->proxy.controllerRoot) {
            e->proxy.groupRoot = root;
            e->proxy.controllerRoot = controllerRoot;
            if (!e->memberOf) e->needsBuild = true;  // the pair filter must see it anew
        }
        e->resolved = true;
    }
    for (auto& b : m_bodies) {
        const Object* controllerRoot = controllerRootOf(b->rigidbody->object());
        if (controllerRoot != b->proxy.controllerRoot) {
            b->proxy.controllerRoot = controllerRoot;
            // The rebuild takes the body out of the world and adds it again, which makes the pair
            // filter judge it with the new root.
            b->compoundDirty = true;
        }
    }
    structureDirty = false;
}

void PhysicsWorld::Impl::destroyBody(BodyEntry& b) {
    if (b.body) {
        // The Bullet body goes before the shapes it points to. The member list is left alone,
        // since rebuildBody builds the next compound from it.
        world->removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.shape.reset();
    b.childShapes.clear();
    b.children.clear();
}

void PhysicsWorld::Impl::rebuildBody(BodyEntry& b) {
    Rigidbody& r = *b.rigidbody;
    // A new body starts with what was set on the component; a rebuilt one
    // keeps going, unless it was kinematic, which leaves it at rest.
    btVector3 linear = toBt(PhysicsAccess::storedVelocity(r));
    btVector3 angular = toBt(PhysicsAccess::storedAngularVelocity(r));
    if (b.body) {
        linear = b.builtKinematic ? btVector3(0, 0, 0) : b.body->getLinearVelocity();
        angular = b.builtKinematic ? btVector3(0, 0, 0) : b.body->getAngularVelocity();
    }
    releaseJointsOf(b);
    destroyBody(b);

    std::erase(b.members, nullptr);
    std::sort(b.members.begin(), b.members.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    const Pose& bp = pose(b.node);
    btTransform objectFrame = frame(bp.position, bp.rotation);
    btTransform toObject = objectFrame.inverse();

    // Children in the object's frame; shapes that fail to build leave a gap.
    std::vector<btTransform> local;
    std::vector<ColliderEntry*> children;
    btVector3 weighted(0, 0, 0), plain(0, 0, 0);
    float volume = 0;
    for (ColliderEntry* m : b.members) {
        checkNode(m->node);
        const Pose& mp = pose(m->node);
        m->builtShape = m->collider->shape();
        m->builtCenter = m->collider->center();
        m->builtScale = absolute(mp.scale);
        m->builtTrigger = false;
        m->syncedTick = tick;
        m->childIndex = -1;
        ShapeHolder h = makeShape(m->builtShape, m->builtScale, true);
        if (!h.shape) continue;
        btTransform t = toObject * colliderFrame(*m, mp);
        weighted += t.getOrigin() * h.volume;
        plain += t.getOrigin();
        volume += h.volume;
        local.push_back(t);
        children.push_back(m);
        b.childShapes.push_back(std::move(h));
    }
    btVector3 com(0, 0, 0);
    if (volume > 0)
        com = weighted / volume;
    else if (!children.empty())
        com = plain / static_cast<float>(children.size());
    b.centerOfMass = fromBt(com);

    // Contact and ray child indices name colliders through this.
    b.children = children;
    if (children.empty()) {
        b.shape = std::make_unique<btEmptyShape>();
    } else {
        auto compound = std::make_unique<btCompoundShape>(children.size() > 8);
        for (std::size_t i = 0; i < children.size(); ++i) {
            btTransform t = local[i];
            t.setOrigin(t.getOrigin() - com);
            compound->addChildShape(t, b.childShapes[i].shape.get());
            children[i]->childIndex = static_cast<int>(i);
        }
        b.shape = std::move(compound);
    }

    bool kinematic = r.isKinematic;
    float mass = std::max(r.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (children.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            b.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = objectFrame * btTransform(btQuaternion::getIdentity(), com);
    info.m_friction = kFriction;
    info.m_linearDamping = damping(r.drag);
    info.m_angularDamping = damping(r.angularDrag);
    b.body = std::make_unique<btRigidBody>(info);
    b.rest = {};
    b.body->setUserPointer(&b.proxy);
    if (kinematic) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
        b.movedByCode = true;  // its first step finds its contacts
    } else {
        b.body->setLinearVelocity(linear);
        b.body->setAngularVelocity(r.freezeRotation ? btVector3(0, 0, 0) : angular);
        if (r.freezeRotation) b.body->setAngularFactor(0);
        btVector3 lo, hi;
        b.shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        b.thinnest = std::max(0.0f, std::min({size.x(), size.y(), size.z()}));
    }
    if (!r.useGravity) b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world->addRigidBody(b.body.get(), kinematic ? kGroupKinematic : kGroupDynamic, kinematic ? kMaskFixed : kMaskAll);
    if (!r.useGravity) b.body->setGravity(btVector3(0, 0, 0));

    ++b.version;
    b.compoundDirty = false;
    b.builtKinematic = kinematic;
    b.builtMass = r.mass;
    b.builtDrag = r.drag;
    b.builtAngularDrag = r.angularDrag;
    b.builtGravity = r.useGravity;
    b.builtFreeze = r.freezeRotation;
    b.syncedTick = tick;
}

void PhysicsWorld::Impl::syncBodies() {
    for (auto& up : m_bodies) {
        BodyEntry& b = *up;
        Rigidbody& r = *b.rigidbody;
        if (!b.primary) continue;

        // A member's shape, or its place within the body, changed.
        for (ColliderEntry* m : b.members) {
            if (!m) continue;
            if (m->fieldsChanged && (!m->collider->hasShape(m->builtShape) || !(m->collider->center() == m->builtCenter))) {
                b.compoundDirty = true;
                break;
            }
            if (m->node->changedTick <= m->syncedTick) continue;
            for (TransformNode* n = m->node; n && n != b.node; n = n->parent)
                if (n->ownChangedTick > m->syncedTick) b.compoundDirty = true;
            if (!(absolute(pose(m->node).scale) == m->builtScale)) b.compoundDirty = true;
            m->syncedTick = tick;
        }
        if (!b.body || b.compoundDirty || r.isKinematic != b.builtKinematic) {
            rebuildBody(b);
        } else {
            btRigidBody& body = *b.body;
            if (!b.builtKinematic && (r.mass != b.builtMass || r.freezeRotation != b.builtFreeze)) {
                float mass = std::max(r.mass, 1e-4f);
                btVector3 inertia(1, 1, 1);
                if (b.shape->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
                    inertia *= 0.1f * mass;
                else
                    b.shape->calculateLocalInertia(mass, inertia);
                body.setMassProps(mass, inertia);
                body.updateInertiaTensor();
                body.setAngularFactor(r.freezeRotation ? 0.0f : 1.0f);
                if (r.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
                b.builtMass = r.mass;
                b.builtFreeze = r.freezeRotation;
                body.activate(true);
            }
            if (r.drag != b.builtDrag || r.angularDrag != b.builtAngularDrag) {
                body.setDamping(damping(r.drag), damping(r.angularDrag));
                b.builtDrag = r.drag;
                b.builtAngularDrag = r.angularDrag;
            }
            if (r.useGravity != b.builtGravity) {
                if (r.useGravity) {
                    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
                    body.setGravity(world->getGravity());
                } else {
                    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
                    body.setGravity(btVector3(0, 0, 0));
                }
                b.builtGravity = r.useGravity;
                body.activate(true);
            }
            if (b.node->changedTick > b.syncedTick) {
                const Pose& p = pose(b.node);
                btTransform t = frame(p.position, p.rotation) * btTransform(btQuaternion::getIdentity(), toBt(b.centerOfMass));
                body.setWorldTransform(t);
                if (!b.builtKinematic) {
                    // Moved by code: a teleport, velocity kept.
                    body.setInterpolationWorldTransform(t);
                    body.activate(true);
                    b.teleported = true;
                } else {
                    b.movedByCode = true;
                }
                world->updateSingleAabb(&body);
                b.syncedTick = tick;
            }
        }

        Vec3& force = PhysicsAccess::force(r);
        Vec3& moment = PhysicsAccess::moment(r);
        Vec3& torque = PhysicsAccess::torque(r);
        if (force == Vec3{} && moment == Vec3{} && torque == Vec3{}) continue;
        if (!b.builtKinematic) {
            btRigidBody& body = *b.body;
            // Moment about the origin minus the part the centre of mass carries.
            Vec3 com = fromBt(body.getCenterOfMassPosition());
            body.applyCentralForce(toBt(force));
            body.applyTorque(toBt(moment - cross(com, force) + torque));
            body.activate(true);
        }
        force = moment = torque = Vec3{};
    }
}

// Joints ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::destroyConstraint(JointEntry& j) {
    if (j.constraint) {
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
        // A sleeping body would otherwise hang in place after its hinge is gone.
        if (j.bodyA && j.bodyA->body) j.bodyA->body->activate(true);
        if (j.bodyB && j.bodyB->body) j.bodyB->body->activate(true);
    }
    j.bodyA = j.bodyB = nullptr;
}

void PhysicsWorld::Impl::releaseJointsOf(const BodyEntry& b) {
    for (auto& j : m_joints)
        if (j->bodyA == &b || j->bodyB == &b) destroyConstraint(*j);
}

void PhysicsWorld::Impl::syncJoints() {
    for (auto& up : m_joints) {
        JointEntry& j = *up;
        HingeJoint& hj = *j.joint;
        // The held body is the nearest one at or above the joint's object. If it has no Bullet
        // body yet, the joint waits for a later sync.
        BodyEntry* a = findOwner(hj.object());
        if (a && !a->body) a = nullptr;
        Rigidbody* other = hj.connectedBody.get();
        BodyEntry* b = other ? PhysicsAccess::entry(*other) : nullptr;
        // A connected body that is missing, not built, or the held body itself leaves the joint
        // fixed to the world.
        if (b && (!b->body || b == a)) b = nullptr;

        // The constraint is stale if either side is another body, or the same body rebuilt under a
        // new version.
        if (j.constraint && (j.bodyA != a || j.bodyB != b || (a && j.versionA != a->version) ||
                             (b && j.versionB != b->version)))
            destroyConstraint(j);
        // Nothing to do while a good constraint exists or there is no body to hold.
        if (j.constraint || !a) continue;

        checkNode(a->node);
        const Pose& pa = pose(a->node);
        btTransform objectA = frame(pa.position, pa.rotation);
        btTransform objectB = btTransform::getIdentity();
        if (b) {
            checkNode(b->node);
            const Pose& pb = pose(b->node);
            objectB = frame(pb.position, pb.rotation);
        }
        if (!j.placed || j.connected != (b != nullptr)) {
            // The pivot is taken once, where the joint's object is now.
            Object& jo = hj.object();
            btVector3 anchor = toBt(jo.transformPoint(hj.anchor));
            Vec3 axisWorld = jo.rotation().rotate(hj.axis);
            // An axis of almost no length cannot be normalised, so the x axis takes its place.
            btVector3 axis = axisWorld.length() > 1e-6f ? toBt(axisWorld).normalized() : btVector3(1, 0, 0);
            j.pivotA = fromBt(objectA.inverse() * anchor);
            // For a rotation the transpose is the inverse. The axis is a direction, so the
            // position plays no part, unlike for the pivot.
            j.axisA = fromBt(objectA.getBasis().transpose() * axis);
            if (b) {
                j.pivotB = fromBt(objectB.inverse() * anchor);
                j.axisB = fromBt(objectB.getBasis().transpose() * axis);
            }
            j.placed = true;
            j.connected = b != nullptr;
        }
        // Pivots are stored in the object's frame, while Bullet measures from the centre of mass.
        // Subtracting here lets a stored pivot stay right when a rebuild shifts that centre.
        btVector3 pivotA = toBt(j.pivotA - a->centerOfMass);
        if (b)
            j.constraint = std::make_unique<btHingeConstraint>(*a->body, *b->body, pivotA, toBt(j.pivotB - b->centerOfMass),
                                                               toBt(j.axisA), toBt(j.axisB));
        else
            j.constraint = std::make_unique<btHingeConstraint>(*a->body, pivotA, toBt(j.axisA));
        if (hj.useLimits) {
            constexpr float kRad = 3.14159265358979f / 180.0f;
            // The angle starts at 0, so the range is made to include it: limits of 10 to 45 become
            // 0 to 45. Bullet wants radians, so 90 becomes about 1.57.
            j.constraint->setLimit(std::min(hj.minAngle, 0.0f) * kRad, std::max(hj.maxAngle, 0.0f) * kRad);
        }
        // The second argument turns off collision between the two joined bodies, which usually
        // overlap at the pivot.
        world->addConstraint(j.constraint.get(), true);
        a->body->activate(true);
        if (b) b->body->activate(true);
        j.bodyA = a;
        j.bodyB = b;
        j.versionA = a->version;
        j.versionB = b ? b->version : 0;
    }
}

// The step ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::sync() {
    ++tick;
    takeMoves();
    if (m_removedColliders > 64 && m_removedColliders * 4 > m_colliders.size()) compact();

    m_toSync.clear();
    if (walkChanges() || added || structureDirty) {
        syncColliders(m_colliders, true);
    } else {
        // What moved, and what was written to.
        for (ColliderEntry* e : m_changed) listToSync(*e);
        std::sort(m_toSync.begin(), m_toSync.end(), [](auto* a, auto* b) { return a->slot < b->slot; });
        syncColliders(m_toSync, false);
    }
    syncBodies();
    syncJoints();
    std::erase_if(m_changed, [&](ColliderEntry* e) {
        e->fieldsChanged = !asBuilt(*e);
        return !e->fieldsChanged;
    });
    added = false;
}

// Most steps nothing is re-parented, so one pass notices moves and syncs.
// With checkNodes it reads every node itself; otherwise the walk has, and
// the colliders left out are those the pass would do nothing for.
void PhysicsWorld::Impl::syncColliders(const std::vector<ColliderEntry*>& entries, bool checkNodes) {
    bool deferred = structureDirty;
    for (ColliderEntry* e : entries) {
        if (!e) continue;
        if (checkNodes) checkNode(e->node);
        // A trigger switched on or off under a body joins or leaves its compound.
        if (e->fieldsChanged && e->resolved && e->owner && (e->memberOf != nullptr) == e->isTrigger()) e->resolved = false;
        if (!e->resolved || structureDirty) {
            deferred = true;
            continue;
        }
        if (!e->memberOf && !deferred) syncStandalone(*e);
    }
    if (checkNodes)
        for (auto& b : m_bodies) checkNode(b->node);
    if (deferred || structureDirty) {
        resolveStructure();
        for (ColliderEntry* e : m_colliders)
            if (e && !e->memberOf) syncStandalone(*e);
    }
}

// A full pass per query would cost as much as a step, so queries see
// colliders where the last step left them (as the step itself does), except
// for new ones and for the controller asking, which must start from where
// code put it. Taking in new ones is the full pass, so it also takes every
// move made so far this frame: whether and when a query is asked can change
// how later steps round.
void PhysicsWorld::Impl::catchUp(ColliderEntry* self) {
    if (added || structureDirty || (self && !self->resolved)) {
        sync();
        return;
    }
    if (!self) return;
    ++tick;
    // Only the asker's own chain: the others are taken at the next step.
    refreshChain(self->node);
    checkNode(self->node);
    if (structureDirty)
        sync();
    else
        syncStandalone(*self);
}

void PhysicsWorld::Impl::writeBack() {
    ++tick;
    for (auto& up : m_bodies) {
        BodyEntry& b = *up;
        if (!b.body || b.builtKinematic || !b.body->isActive()) continue;
        btTransform t = b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -toBt(b.centerOfMass));
        Object& o = b.rigidbody->object();
        o.setPosition(fromBt(t.getOrigin()));
        o.setRotation(fromBt(t.getRotation()));
        // The node learns the new pose as ours, not as a move by code.
        TransformNode* n = b.node;
        n->localPosition = o.localPosition();
        n->localRotation = o.localRotation();
        nodeChanged(*n);
        n->changedTick = n->checkedTick = tick;
        b.syncedTick = tick;
    }
}

namespace {
// Most pairs stay touching every step between objects none of whose
// components hear a stay. A hook once found empty stays so, so the answer
// holds until the world gains a component.
bool hearsStay(ColliderEntry& e, const World& w) {
    if (e.quietAt == w.componentsAdded()) return false;
    for (const auto& c : e.collider->object().components())
        if (c->usesHook(Behaviour::kTriggerStay)) return true;
    e.quietAt = w.componentsAdded();
    return false;
}

bool awakeAtStep(const ColliderEntry* e) { return e->memberOf ? e->memberOf->awakeAtStep : e->awake; }
bool awakeAtStep(const Proxy& p) { return p.kind == ProxyKind::Body ? p.body->awakeAtStep : p.collider->awake; }

// Whether a broadphase query for self's box meets other, as Bullet's tree
// walk decides it: other's leaf box against self's own.
bool meets(const btBroadphaseProxy* self, const btBroadphaseProxy* other) {
    return Intersect(static_cast<const btDbvtProxy*>(other)->leaf->volume,
                     btDbvtVolume::FromMM(self->m_aabbMin, self->m_aabbMax));
}
}  // namespace

// Bullet only refreshes contacts of pairs with something awake in them, so
// those are all that need reading after the step.
void PhysicsWorld::Impl::noteAwake() {
    m_awakeObjects.clear();
    for (ColliderEntry* e : m_awake)
        if (e->object) m_awakeObjects.push_back(e->object.get());
    for (auto& b : m_bodies) {
        b->awakeAtStep = b->body && b->body->isActive() && !stillKinematic(&b->proxy);
        if (b->awakeAtStep) m_awakeObjects.push_back(b->body.get());
    }
    m_freshPairs.clear();
    touchCollected = false;
}

// The pairs read are those an awake object's box meets: contacts of pairs
// with nothing awake are as they were. Bullet leaves a pair's contacts alone
// once its pass is over, so they can be read during the step.
void PhysicsWorld::Impl::collectTouch(const btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    const Proxy* pa = proxyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const Proxy* pb = proxyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (!pa || !pb || (pa->kind != ProxyKind::Trigger && pb->kind != ProxyKind::Trigger)) return;
    if (!(awakeAtStep(*pa) && meets(pair.m_pProxy0, pair.m_pProxy1)) &&
        !(awakeAtStep(*pb) && meets(pair.m_pProxy1, pair.m_pProxy0)))
        return;
    m_manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(m_manifolds);
    for (int i = 0; i < m_manifolds.size(); ++i) collectTouch(*m_manifolds[i], m_freshPairs);
}

void PhysicsWorld::Impl::collectTouch(const btPersistentManifold& m, std::vector<TouchPair>& out) const {
    int points = m.getNumContacts();
    if (points == 0) return;
    const Proxy* pa = proxyOf(m.getBody0());
    const Proxy* pb = proxyOf(m.getBody1());
    // Contacts between two solids are left to the solver; pairs without a trigger are not
    // reported.
    if (!pa || !pb || (pa->kind != ProxyKind::Trigger && pb->kind != ProxyKind::Trigger)) return;
    // A manifold is one pair of colliders: compounds keep one per child.
    for (int k = 0; k < points; ++k) {
        const btManifoldPoint& pt = m.getContactPoint(k);
        // A positive distance means a gap: a point at 0.02 is two surfaces near each other, not
        // touching. One point within the limit settles the pair.
        if (pt.getDistance() > kTouchDistance) continue;
        Collider* a = colliderOf(m.getBody0(), pt.m_index0);
        Collider* b = colliderOf(m.getBody1(), pt.m_index1);
        if (!a || !b || a == b) return;
        ColliderEntry* ea = PhysicsAccess::entry(*a);
        ColliderEntry* eb = PhysicsAccess::entry(*b);
        // Either collider can be Bullet's first one. Ordering by serial gives a pair the same key
        // each step, which the merge below depends on.
        if (ea->serial > eb->serial) {
            std::swap(a, b);
            std::swap(ea, eb);
        }
        out.push_back({ea->serial, eb->serial, a, b, ea, eb});
        return;
    }
}

void PhysicsWorld::Impl::reportTriggers(const World& w) {
    // Pairs with something awake in them, as Bullet left their contacts:
    // read during the step's pass over pairs, or now if there was none.
    if (!touchCollected) {
        btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) collectTouch(pairs[i]);
    }
    std::vector<TouchPair>& fresh = m_freshPairs;
    std::sort(fresh.begin(), fresh.end());

    // One pass in key order over the pairs touching before and those found
    // now (once each: a pair can be found from both sides). Pairs of things
    // that slept through the step are as they were; the rest touch now if
    // found. No allocation once warm.
    auto teleported = [](const ColliderEntry* e) { return e->teleported || (e->memberOf && e->memberOf->teleported); };
    // Stays that neither side hears are left out: most pairs are such.
    auto heard = [&](const TouchPair& p) { return hearsStay(*p.ea, w) || hearsStay(*p.eb, w); };
    std::vector<TouchPair>& now = m_scratchPairs;
    now.clear();
    std::vector<TouchEvent>& events = m_events;
    events.clear();
    std::size_t i = 0, f = 0;
    auto skipFound = [&](const TouchPair& p) {
        while (f < fresh.size() && fresh[f].key() == p.key()) ++f;
    };
    auto stays = [&](const TouchPair& p) {
        now.push_back(p);
        if (heard(p)) events.push_back({TouchEvent::Stay, p});
    };
    while (i < m_touching.size() || f < fresh.size()) {
        if (i == m_touching.size() || (f < fresh.size() && fresh[f] < m_touching[i])) {
            const TouchPair& found = fresh[f];
            now.push_back(found);
            events.push_back({TouchEvent::Enter, found});
            skipFound(found);
            continue;
        }
        const TouchPair& was = m_touching[i++];
        const bool again = f < fresh.size() && fresh[f].key() == was.key();
        if (!awakeAtStep(was.ea) && !awakeAtStep(was.eb)) {
            stays(was);
        } else if (again) {
            stays(fresh[f]);
        } else if (!teleported(was.ea) && !teleported(was.eb)) {
            events.push_back({TouchEvent::Exit, was});
        }
        if (again) skipFound(was);
    }
    m_touching.swap(now);

    for (ColliderEntry* e : m_awake) {
        if (e->object) e->object->setActivationState(ISLAND_SLEEPING);
        e->awake = false;
        e->teleported = false;
    }
    m_awake.clear();
    for (auto& b : m_bodies) b->teleported = b->movedByCode = false;

    // Callbacks may switch colliders off; their remaining events are dropped.
    // Until one is removed every pair is live.
    const std::uint64_t removals = m_removals;
    auto live = [&](const Collider* c, std::uint64_t serial) {
        if (m_removals == removals) return true;
        const ColliderEntry* e = PhysicsAccess::entry(*c);
        return e && e->serial == serial;
    };
    const std::uint64_t componentsAtStart = w.componentsAdded();
    bool everyStay = false;
    for (std::size_t n = 0; n < events.size(); ++n) {
        const TouchEvent ev = events[n];
        if (!live(ev.pair.a, ev.pair.serialA) || !live(ev.pair.b, ev.pair.serialB)) continue;
        if (ev.kind == TouchEvent::Stay && !hearsStay(*ev.pair.ea, w) && !hearsStay(*ev.pair.eb, w)) continue;
        sendTrigger(ev.pair.a->object(), ev.kind, *ev.pair.b);
        if (live(ev.pair.a, ev.pair.serialA) && live(ev.pair.b, ev.pair.serialB))
            sendTrigger(ev.pair.b->object(), ev.kind, *ev.pair.a);
        // A callback gave an object a component, which may hear the stays left out.
        if (!everyStay && w.componentsAdded() != componentsAtStart) {
            everyStay = true;
            putBackStays(n + 1);
        }
    }
}

// Events and touching pairs are both in key order, and a touching pair
// after the event at `from` without an event of its own is a stay that was
// left out: merged back in its place.
void PhysicsWorld::Impl::putBackStays(std::size_t from) {
    std::vector<TouchEvent>& rest = m_restEvents;
    rest.clear();
    const TouchPair* last = from > 0 ? &m_events[from - 1].pair : nullptr;
    std::size_t t = last ? std::upper_bound(m_touching.begin(), m_touching.end(), *last) - m_touching.begin() : 0;
    for (std::size_t e = from; e < m_events.size() || t < m_touching.size();) {
        if (t == m_touching.size() || (e < m_events.size() && !(m_touching[t] < m_events[e].pair))) {
            if (t < m_touching.size() && m_touching[t].key() == m_events[e].pair.key()) ++t;
            rest.push_back(m_events[e++]);
        } else {
            rest.push_back({TouchEvent::Stay, m_touching[t++]});
        }
    }
    m_events.resize(from);
    m_events.insert(m_events.end(), rest.begin(), rest.end());
}

// Bullet sweeps only bodies of one convex shape; ours are compounds, so a thin
// one (a pair of cutters, a key) falling more than half its thickness a step
// went through triangle surfaces such as the stairs.
std::vector<std::pair<BodyEntry*, btVector3>> PhysicsWorld::Impl::fastBodies(float dt) const {
    std::vector<std::pair<BodyEntry*, btVector3>> fast;
    for (const auto& b : m_bodies) {
        btRigidBody* body = b->body.get();
        if (!body || b->builtKinematic || !body->isActive() || b->thinnest <= 0) continue;
        float reach = body->getLinearVelocity().length() * dt;
        if (reach > 0.5f * b->thinnest) fast.emplace_back(b.get(), body->getWorldTransform().getOrigin());
    }
    return fast;
}

namespace {

// The first fixed surface a sweep meets head on, among what the body collides with.
class SurfaceAhead : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SurfaceAhead(btRigidBody& body, btOverlappingPairCache& pairs, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_body(body), m_pairs(pairs) {
        m_collisionFilterGroup = kGroupDynamic;
        m_collisionFilterMask = kGroupStatic;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        auto* filter = m_pairs.getOverlapFilterCallback();
        return !filter || filter->needBroadphaseCollision(proxy, m_body.getBroadphaseHandle());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        if (!hit.m_hitCollisionObject->hasContactResponse()) return 1;
        btVector3 normal = normalInWorldSpace ? hit.m_hitNormalLocal
                                              : hit.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                    hit.m_hitNormalLocal;
        // A surface met from behind, or brushed along, does not stop it.
        if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }

private:
    btRigidBody& m_body;  // Bullet's filter takes its proxy as mutable
    btOverlappingPairCache& m_pairs;
};

}  // namespace

void PhysicsWorld::Impl::stopAtSurfaces(const std::vector<std::pair<BodyEntry*, btVector3>>& fast) {
    for (const auto& [b, from] : fast) {
        btRigidBody& body = *b->body;
        btTransform end = body.getWorldTransform();
        btVector3 to = end.getOrigin();
        if ((to - from).length() <= 0.5f * b->thinnest) continue;
        btSphereShape probe(0.4f * b->thinnest);
        SurfaceAhead ahead(body, *world->getPairCache(), from, to);
        world->convexSweepTest(&probe, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), ahead);
        if (!ahead.hasHit()) continue;
        end.setOrigin(from.lerp(to, ahead.m_closestHitFraction));
        body.setWorldTransform(end);
        body.setInterpolationWorldTransform(end);
        if (body.getMotionState()) body.getMotionState()->setWorldTransform(end);
    }
}

void PhysicsWorld::Impl::step(const World& w, float dt) {
    sync();
    noteAwake();
    const auto fast = fastBodies(dt);
    world->stepSimulation(dt, 0, dt);
    stopAtSurfaces(fast);
    writeBack();
    reportTriggers(w);
}

// Queries ------------------------------------------------------------------------------------

namespace {
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    RayCallback(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, std::uint32_t mask,
                bool triggers)
        : m_impl(impl), m_from(from), m_delta(to - from), m_mask(mask), m_triggers(triggers) {
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        m_slack = kRaySlack / m_delta.length();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (startsBeyondClosest(*proxy)) return false;
        const Proxy* p = proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!p) return false;
        if (p->kind == ProxyKind::Trigger && !m_triggers) return false;
        return p->kind == ProxyKind::Body || accepts(p->collider->collider);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Proxy* p = proxyOf(r.m_collisionObject);
        int child = p && p->kind == ProxyKind::Body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = m_impl.colliderOf(r.m_collisionObject, child);
        if (!c || !accepts(c)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};

private:
    // Layer 3 tests bit 3 of the mask, which is 8. Keeping the low five bits holds the shift
    // within the 32-bit mask.
    bool accepts(const Collider* c) const { return (m_mask >> (static_cast<unsigned>(c->object().layer) & 31u)) & 1u; }

    // Bullet visits every box the whole ray crosses, in tree order; one the
    // ray only enters past the nearest hit so far cannot hold a nearer one.
    // The test is loose (axes the ray hardly moves along are left out, and
    // a slack covers the narrow phase's tolerance), so it only skips sure misses.
    bool startsBeyondClosest(const btBroadphaseProxy& proxy) const {
        btScalar enter = 0;
        for (int a = 0; a < 3; ++a) {
            const btScalar d = m_delta[a];
            if (btFabs(d) < btScalar(1e-4)) continue;
            const btScalar nearSide = d > 0 ? proxy.m_aabbMin[a] : proxy.m_aabbMax[a];
            enter = std::max(enter, (nearSide - m_from[a]) / d);
        }
        return enter > m_closestHitFraction + m_slack;
    }

    const PhysicsWorld::Impl& m_impl;
    btVector3 m_from, m_delta;
    btScalar m_slack = 0;  // kRaySlack as a fraction of the ray
    std::uint32_t m_mask;
    bool m_triggers;
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                                      bool hitTriggers) {
    float length = direction.length();
    if (!(length > 1e-12f) || !(maxDistance > 0)) return std::nullopt;
    catchUp(nullptr);
    maxDistance = std::min(maxDistance, kMaxRayLength);
    Vec3 unit = direction * (1.0f / length);
    btVector3 from = toBt(origin), to = toBt(origin + unit * maxDistance);
    RayCallback cb(*this, from, to, mask, hitTriggers);
    world->rayTest(from, to, cb);
    if (!cb.collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.collider;
    hit.object = &cb.collider->object();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + unit * hit.distance;
    hit.normal = fromBt(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
    const ColliderEntry* e = PhysicsAccess::entry(*cb.collider);
    hit.rigidbody = e && e->owner ? e->owner->rigidbody : nullptr;
    return hit;
}

// PhysicsWorld ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::of(const World& world) { return world.system<PhysicsWorld>(); }

void PhysicsWorld::fixedStep(World& world, float step) { m_impl->step(world, step); }

Vec3 PhysicsWorld::gravity() const { return m_impl->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
    m_impl->gravity = g;
    m_impl->world->setGravity(toBt(g));  // bodies without gravity keep none
    // A sleeping body would stay put under the new gravity until something touched it.
    for (auto& b : m_impl->m_bodies)
        if (b->body) b->body->activate(true);
}

float PhysicsWorld::teleportDistance() const { return m_impl->teleportDistance; }
// The floor keeps the threshold above zero, so the smallest rounding in a position is not taken
// for a teleport.
void PhysicsWorld::setTeleportDistance(float metres) { m_impl->teleportDistance = std::max(metres, 1e-4f); }

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
    return m_impl->raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) const {
    return m_impl->raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 from, Vec3 to, std::uint32_t layerMask, bool hitTriggers) const {
    // Equal end points give a length of zero, which raycast answers with no hit.
    return m_impl->raycast(from, to - from, (to - from).length(), layerMask, hitTriggers);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    Impl& m = *m_impl;
    auto key = ordered(&a, &b);
    if (ignore ? !m.m_ignored.insert(key).second : m.m_ignored.erase(key) == 0) return;
    ++m.m_ignoreChanges;
    PhysicsAccess::physics(a) = this;
    PhysicsAccess::physics(b) = this;
    if (!ignore) {
        m.letGo(a);
        m.letGo(b);
    }
    ColliderEntry* ea = PhysicsAccess::entry(a);
    ColliderEntry* eb = PhysicsAccess::entry(b);
    if (!ea || !eb) return;
    auto objectOf = [](ColliderEntry* e) -> btCollisionObject* {
        if (e->memberOf) return e->memberOf->body.get();
        return e->object.get();
    };
    // Sleeping things keep their contacts: both must look again.
    for (ColliderEntry* e : {ea, eb}) {
        if (e->memberOf && e->memberOf->body) e->memberOf->body->activate(true);
        if (!e->memberOf) m.wake(*e);
    }
    btCollisionObject* oa = objectOf(ea);
    btCollisionObject* ob = objectOf(eb);
    if (!oa || !ob || !oa->getBroadphaseHandle() || !ob->getBroadphaseHandle()) return;
    if (ignore) {
        m.world->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), m.dispatcher.get());
        return;
    }
    // Bullet only finds pairs when things move or arrive: rebuild one of them.
    ColliderEntry* redo = !ea->memberOf ? ea : !eb->memberOf ? eb : nullptr;
    if (redo)
        redo->needsBuild = true;
    else
        ea->memberOf->compoundDirty = true;
    m.added = true;
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return m_impl->m_ignored.count(ordered(&a, &b)) != 0;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    // Joints count while they have a constraint, so one still waiting for a body is left out.
    // Kinematic bodies are kept from sleeping and would make the awake count meaningless, so they
    // are left out as well.
    Stats s;
    for (auto& e : m_impl->m_colliders)
        if (e) ++s.colliders;
    s.rigidbodies = static_cast<int>(m_impl->m_bodies.size());
    for (auto& j : m_impl->m_joints)
        if (j->constraint) ++s.joints;
    s.touchingPairs = static_cast<int>(m_impl->m_touching.size());
    for (auto& b : m_impl->m_bodies)
        if (b->body && !b->builtKinematic && b->body->isActive()) ++s.awakeBodies;
    return s;
}

}  // namespace engine
