#pragma once
// The physics world's insides. Only the physics sources include this, so
// Bullet's headers stay out of everything else.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RestingTriggerPairs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereTriggerPairs.h"

namespace engine {

struct BodyEntry;

/// Reaches the private state the components keep for the physics world.
struct PhysicsAccess {
    static PhysicsWorld::Impl& impl(PhysicsWorld& p) { return *p.m_impl; }
    static PhysicsWorld*& physics(Collider& c) { return c.m_physics; }
    static ColliderEntry*& entry(Collider& c) { return c.m_entry; }
    static ColliderEntry* entry(const Collider& c) { return c.m_entry; }
    static PhysicsWorld*& physics(Rigidbody& r) { return r.m_physics; }
    static BodyEntry*& entry(Rigidbody& r) { return r.m_entry; }
    static BodyEntry* entry(const Rigidbody& r) { return r.m_entry; }
    static PhysicsWorld*& physics(HingeJoint& j) { return j.m_physics; }
    static JointEntry*& entry(HingeJoint& j) { return j.m_entry; }
    static JointEntry* entry(const HingeJoint& j) { return j.m_entry; }
    static Vec3& storedVelocity(Rigidbody& r) { return r.m_velocity; }
    static Vec3& storedAngularVelocity(Rigidbody& r) { return r.m_angularVelocity; }
    static Vec3& force(Rigidbody& r) { return r.m_force; }
    static Vec3& moment(Rigidbody& r) { return r.m_moment; }
    static Vec3& torque(Rigidbody& r) { return r.m_torque; }
    static CollisionFlags& flags(CharacterController& c) { return c.m_flags; }
    static Vec3& velocity(CharacterController& c) { return c.m_velocity; }
};

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// World pose of an object as Object computes it, plus the scale of its
/// whole parent chain (what shapes are scaled by).
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
};

/// One object's local transform as physics last took it, so that unmoved
/// objects cost no read of the object. Shared by every entry on the object
/// and by children.
struct TransformNode {
    // Read every step, so kept together.
    Object* object = nullptr;
    TransformNode* parent = nullptr;
    std::uint64_t checkedTick = 0;     // tick of the last check
    std::uint64_t ownChangedTick = 0;  // last tick the local values changed
    std::uint64_t changedTick = 0;     // last tick the world pose changed
    bool reparented = false;           // not yet seen by a check
    Vec3 localPosition;
    Quat localRotation;
    Vec3 localScale{1, 1, 1};
    int refs = 0;
    std::uint64_t poseTick = ~0ull;    // changedTick the cached pose is for
    Pose pose;
    std::shared_ptr<ObjectSlot> slot;  // the key: unique while held, reads null once the object is gone
    // So a step visits only what is under a change.
    std::vector<TransformNode*> children;
    std::vector<ColliderEntry*> entries;
    bool queued = false;            // in Impl::m_changedNodes
    std::uint64_t walkedTick = 0;   // tick its subtree was last walked
};

enum class ProxyKind : std::uint8_t { Solid, Trigger, Controller, Body };

/// What a Bullet object stands for; its user pointer.
struct Proxy {
    ProxyKind kind = ProxyKind::Solid;
    ColliderEntry* collider = nullptr;  // Solid, Trigger, Controller
    BodyEntry* body = nullptr;          // Body
    const Object* groupRoot = nullptr;       // colliders with the same root never pair
    const Object* controllerRoot = nullptr;  // the controller's object it is on or under
};

/// A Bullet shape and what it needs kept alive.
struct ShapeHolder {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    float volume = 0;                                  // cubic metres, for the centre of mass
};

/// A box round what a controller's move asked of Bullet.
struct MoveReach {
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
};

/// A controller's last move that stayed where it started, with everything
/// in the box its queries looked in: the same move from the same place among
/// the same neighbours gives the same answer again.
struct RestingMove {
    /// A collision object in reach, as the move's queries saw it.
    struct Neighbour {
        const btBroadphaseProxy* proxy = nullptr;
        Proxy owner;          // kind and roots decide whether it blocks
        bool blocks = false;  // pose, shape and box matter only then
        btTransform transform;
        const btCollisionShape* shape = nullptr;
        btDbvtVolume box;
    };

    /// Everything a move starts from but its neighbours.
    struct Start {
        std::uint64_t proxyChanges = 0;
        std::uint64_t removals = 0;  // a body keeps a removed collider's shape until the next step
        std::uint64_t ignoreChanges = 0;
        btVector3 center{0, 0, 0};
        Vec3 displacement;
        CollisionFlags flags = CollisionFlags::None;
        float stepOffset = 0, slopeLimit = 0, skinWidth = 0, height = 0, radius = 0;
        Proxy self;
    };

    bool valid = false;
    Start start;
    MoveReach reach;                    // every box the move's queries looked in
    std::vector<Neighbour> neighbours;  // in the broadphase's order
    CollisionFlags flags = CollisionFlags::None;
    std::vector<ControllerHit> hits;
};

struct ColliderEntry {
    // Read every step, so kept together.
    Collider* collider = nullptr;
    TransformNode* node = nullptr;
    CharacterController* controller = nullptr;
    std::uint64_t syncedTick = 0;
    bool resolved = false;     // owner and group root worked out
    bool needsBuild = true;
    bool builtTrigger = false;
    bool fieldsChanged = true;  // written since last found as built; until then the collider is not read
    ColliderShape builtShape;
    Vec3 builtCenter;
    std::uint64_t serial = 0;  // creation order: every ordering uses it
    std::size_t slot = 0;      // index in Impl::m_colliders

    BodyEntry* owner = nullptr;     // the body it moves with (members and attached triggers)
    BodyEntry* memberOf = nullptr;  // the body whose compound holds it
    int childIndex = -1;

    // Standalone object (when not a member).
    ShapeHolder holder;
    std::unique_ptr<btCollisionObject> object;
    Proxy proxy;
    bool kinematic = false;  // moved by code at least once
    bool awake = false;      // in Impl::m_awake
    Vec3 builtScale{1, 1, 1};
    Vec3 lastPosition;
    bool teleported = false;  // this step: pairs it leaves end silently
    std::uint64_t quietAt = ~std::uint64_t(0);  // World::componentsAdded() when none on the object heard a stay
    std::uint64_t listedTick = 0;  // tick it was last put on Impl::m_toSync

    std::unique_ptr<RestingMove> rest;  // controllers: the last move, when it stayed put

    bool isTrigger() const { return !controller && collider->isTrigger(); }
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t serial = 0;
    TransformNode* node = nullptr;
    std::vector<ColliderEntry*> members;   // solid colliders it carries, by serial
    std::vector<ColliderEntry*> children;  // compound child i is children[i]
    std::vector<ShapeHolder> childShapes;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    Proxy proxy;
    Vec3 centerOfMass;          // in the object's frame, world units
    bool compoundDirty = true;
    std::uint64_t version = 0;  // new Bullet body each time
    std::uint64_t syncedTick = 0;
    bool teleported = false;
    bool primary = false;      // the body m_bodyByObject names for its object
    bool awakeAtStep = false;  // active when Bullet looked at contacts
    bool movedByCode = false;  // kinematic: built or moved since the last step
    float thinnest = 0;        // its thinnest extent, world units: a step longer than half of it is swept
    // Kinematic: the pose and step Bullet last took its velocity from, when
    // it stood still over that step, and the velocity it took.
    struct Rest {
        bool still = false;
        btScalar step = 0;
        btTransform at = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
    } rest;
    // The last prediction Bullet made for it from no velocity at all: from
    // the same pose it makes the very same one.
    struct Prediction {
        bool held = false;
        btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    } prediction;

    // What was built, to notice changes.
    float builtMass = 0, builtDrag = -1, builtAngularDrag = -1;
    bool builtKinematic = false, builtGravity = true, builtFreeze = false;
};

struct JointEntry {
    HingeJoint* joint = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btHingeConstraint> constraint;
    BodyEntry* bodyA = nullptr;
    BodyEntry* bodyB = nullptr;
    std::uint64_t versionA = 0, versionB = 0;
    bool placed = false;  // pivots taken
    // Pivot and axis in the held object's frame, and in the connected one's.
    Vec3 pivotA, axisA, pivotB, axisB;
    bool connected = false;
};

/// Fixed-address storage in chunks: entries made one after another sit
/// together in memory, so the per-step pass over them streams.
template <class T>
class Pool {
public:
    T* make() {
        if (m_free.empty()) {
            m_chunks.push_back(std::make_unique<T[]>(kChunk));
            for (std::size_t i = kChunk; i-- > 0;) m_free.push_back(&m_chunks.back()[i]);
        }
        T* p = m_free.back();
        m_free.pop_back();
        return p;
    }
    void release(T* p) {
        *p = T{};
        m_free.push_back(p);
    }

private:
    static constexpr std::size_t kChunk = 256;
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::vector<T*> m_free;
};

/// A touching trigger pair, lower serial first.
struct TouchPair {
    std::uint64_t serialA = 0, serialB = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    ColliderEntry* ea = nullptr;
    ColliderEntry* eb = nullptr;
    auto key() const { return std::pair(serialA, serialB); }
    bool operator<(const TouchPair& o) const { return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB; }
};

/// A trigger callback due after a step.
struct TouchEvent {
    enum Kind { Enter, Stay, Exit } kind;
    TouchPair pair;
};

/// The nearest solid hit of a controller sweep.
struct SweepHit {
    bool hit = false;
    float fraction = 1;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    Collider* collider = nullptr;
};

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Registration, from the components' hooks.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& r);
    void removeBody(Rigidbody& r);
    void addJoint(HingeJoint& j);
    void removeJoint(HingeJoint& j);
    void forget(const Collider& c);  // destructor: drop ignore pairs
    bool inIgnoreList(const Collider& c) const;
    void letGo(const Collider& c);  // forgets the world when nothing here names the collider
    void colliderChanged(ColliderEntry& e);
    /// Shape, centre and trigger flag are what was last built.
    bool asBuilt(const ColliderEntry& e) const;

    /// Brings Bullet up to date with the objects.
    void sync();
    /// What a query needs: new colliders, and the querying controller's own pose.
    void catchUp(ColliderEntry* self);
    void step(const World& world, float dt);
    /// Bodies that move far in one step, with where they start it.
    std::vector<std::pair<BodyEntry*, btVector3>> fastBodies(float dt) const;
    /// Puts a fast body back where its step first met a fixed surface, as Bullet
    /// does for single shapes: its contact there is found next step.
    void stopAtSurfaces(const std::vector<std::pair<BodyEntry*, btVector3>>& fast);

    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t mask,
                                      bool hitTriggers);
    CollisionFlags move(CharacterController& cc, Vec3 displacement);

    // Shared helpers.
    TransformNode* acquireNode(Object& o);
    void releaseNode(TransformNode* n);
    /// Takes the objects moved since the last call into their nodes.
    void takeMoves();
    void refreshNode(TransformNode& n, Object& o);
    void nodeChanged(TransformNode& n);
    /// Brings the change ticks under changed nodes up to date and lists the
    /// colliders there in m_toSync. True when one of those nodes was re-parented.
    bool walkChanges();
    void walkSubtree(TransformNode& n, std::uint64_t above, bool& reparented);
    void listToSync(ColliderEntry& e);
    void syncColliders(const std::vector<ColliderEntry*>& entries, bool checkNodes);
    /// Reads a node and its parents from their objects.
    void refreshChain(TransformNode* n);
    /// The last tick the node's world pose changed.
    std::uint64_t checkNode(TransformNode* n);
    const Pose& pose(TransformNode* n);
    BodyEntry* findOwner(const Object& o) const;
    const Object* groupRootOf(const ColliderEntry& e) const;
    const Object* controllerRootOf(const Object& o) const;
    Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
    bool ignored(const Proxy& a, const Proxy& b) const;
    bool ignoredWith(const Collider& c, const Proxy& p) const;

    void resolveStructure();
    void syncBodies();
    void syncStandalone(ColliderEntry& e);
    void syncJoints();
    void buildStandalone(ColliderEntry& e, const Pose& p);
    void destroyStandalone(ColliderEntry& e);
    void rebuildBody(BodyEntry& b);
    void destroyBody(BodyEntry& b);
    void releaseJointsOf(const BodyEntry& b);
    void destroyConstraint(JointEntry& j);
    void wake(ColliderEntry& e);
    void writeBack();
    void noteAwake();
    void reportTriggers(const World& world);
    /// Reads a pair's touching colliders into m_freshPairs when the step's report needs them.
    void collectTouch(const btBroadphasePair& pair);
    void collectTouch(const btPersistentManifold& m, std::vector<TouchPair>& out) const;
    void putBackStays(std::size_t from);
    void compact();

    // Controller sweeps.
    SweepHit sweep(ColliderEntry& self, const btConvexShape& shape, const btVector3& from, const btVector3& to);
    bool recover(ColliderEntry& self, btVector3& center);
    btVector3 surfaceNormal(ColliderEntry& self, const SweepHit& hit, const btVector3& center);
    /// Puts the controller at `center` and tells its object what the move met.
    void finishMove(CharacterController& cc, ColliderEntry& e, const btVector3& before, const btVector3& center,
                    CollisionFlags flags, const std::vector<ControllerHit>& hits);
    /// Widens the box round the current move's queries.
    void reach(const btVector3& lo, const btVector3& hi);
    /// The collision objects in and near a move's box, in the broadphase's order.
    void neighbours(const ColliderEntry& self, const MoveReach& box, std::vector<RestingMove::Neighbour>& out);

    // Bullet, torn down before the entries.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<RestingTriggerPairs> restingPairs;  // outlives the dispatcher that calls it
    std::unique_ptr<SphereTriggerPairs> spherePairs;    // likewise
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<Broadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    Vec3 gravity{0, -9.81f, 0};
    float teleportDistance = 0.5f;
    World* scene = nullptr;  // the world the components live in, once one registers
    std::uint64_t tick = 1;
    std::uint64_t nextSerial = 1;
    bool structureDirty = false;
    bool added = false;  // colliders or bodies registered since the last sync

    Pool<ColliderEntry> m_colliderPool;
    Pool<TransformNode> m_nodePool;
    std::vector<ColliderEntry*> m_colliders;  // serial order; null when removed
    std::size_t m_removedColliders = 0;       // since the last compaction
    std::uint64_t m_removals = 0;             // ever
    std::vector<std::unique_ptr<BodyEntry>> m_bodies;  // serial order
    std::vector<std::unique_ptr<JointEntry>> m_joints; // serial order
    std::unordered_map<const Object*, BodyEntry*> m_bodyByObject;
    std::unordered_map<const Object*, ColliderEntry*> m_controllerByObject;
    std::unordered_map<const ObjectSlot*, TransformNode*> m_nodes;
    std::vector<Object*> m_moved;         // takeMoves' list, kept for its capacity
    std::vector<TransformNode*> m_changedNodes;  // own values changed since the last step's sync
    std::vector<ColliderEntry*> m_toSync;        // what the step's sync visits, by slot
    std::vector<ColliderEntry*> m_awake;  // statics made active for this step's contacts
    std::vector<ColliderEntry*> m_changed;  // fieldsChanged set
    std::set<std::pair<const Collider*, const Collider*>> m_ignored;
    std::uint64_t m_ignoreChanges = 0;  // rises with every change to m_ignored
    std::vector<TouchPair> m_touching;  // sorted by key
    std::vector<TouchPair> m_scratchPairs;
    std::vector<TouchPair> m_freshPairs;
    std::vector<TouchEvent> m_events;
    std::vector<TouchEvent> m_restEvents;
    std::vector<const btCollisionObject*> m_awakeObjects;  // what the step's contact pass looks at
    bool touchCollected = false;  // the step's pass over pairs read m_freshPairs
    std::vector<RestingMove::Neighbour> m_moveNeighbours;  // scratch for move()
    MoveReach m_moveReach;                                 // the current move's
    btManifoldArray m_manifolds;
};

}  // namespace engine
