/*
 * Moves an upright capsule through the Bullet world by sweeping it, not by letting the solver push
 * it. A move first frees the capsule from overlaps, then tries up, sideways and down in that
 * order, perhaps several times with different lifts, and commits one result to the collision
 * object, the scene object and the hit callbacks. All queries share one filter for what blocks,
 * and each adds the volume it searched to one shared box. A move that ends exactly where it began
 * is kept with the neighbours found in that box, and is replayed while nothing there has changed.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/SameBits.h"

namespace engine {

void CharacterController::describe(Fields& f) {
    f("center", m_center);
    f("radius", m_radius);
    f("height", m_height);
    f("stepOffset", stepOffset);
    f("slopeLimit", slopeLimit);
    f("skinWidth", skinWidth);
}

ColliderShape CharacterController::shape() const { return ColliderShape::capsule(m_radius, m_height); }

// Returns None without touching the stored flags or velocity when the controller has no physics
// entry or is inactive, so both then still describe the last move that ran.
CollisionFlags CharacterController::move(Vec3 displacement) {
    if (!PhysicsAccess::entry(*this) || !activeAndEnabled()) return CollisionFlags::None;
    return PhysicsAccess::impl(*PhysicsAccess::physics(*this)).move(*this, displacement);
}

void CharacterController::setRadius(float metres) {
    // The height is left alone here, so it can end up below two radii; the move allows for that
    // when it works out where the feet are.
    m_radius = metres;
    shapeChanged();
}

void CharacterController::setHeight(float metres) {
    // The height includes both round caps, so it cannot be less than two radii: with radius 0.5,
    // asking for 0.6 gives 1.0. Set the radius first when changing both, as the limit uses the
    // current one.
    m_height = std::max(metres, 2 * m_radius);
    shapeChanged();
}

namespace {

const Proxy* proxyOf(const btCollisionObject* o) { return o ? static_cast<const Proxy*>(o->getUserPointer()) : nullptr; }

// What a controller collides with: solid colliders other than its own.
bool blocks(const PhysicsWorld::Impl& impl, const ColliderEntry& self, const btBroadphaseProxy* proxy) {
    const Proxy* p = proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p || p == &self.proxy || p->kind == ProxyKind::Trigger || p->groupRoot == self.proxy.groupRoot ||
        p->controllerRoot == self.proxy.controllerRoot)
        return false;
    return impl.m_ignored.empty() || !impl.ignoredWith(*self.collider, *p);
}

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const PhysicsWorld::Impl& impl, const ColliderEntry& self, const btVector3& direction)
        : m_impl(impl), m_self(self), m_direction(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return blocks(m_impl, m_self, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces it slides along or moves away from do not stop it.
        if (n.dot(m_direction) > -1e-4f) return m_closestHitFraction;
        const Proxy* p = proxyOf(r.m_hitCollisionObject);
        // For a compound shape Bullet passes the child's index in the triangle field; it picks the
        // collider within a body. Anything else goes by its object alone, with -1.
        int child = p && p->kind == ProxyKind::Body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        m_closestHitFraction = r.m_hitFraction;
        hit.hit = true;
        hit.fraction = r.m_hitFraction;
        hit.normal = n.normalized();
        // Despite its name, Bullet gives this point in world space.
        hit.point = r.m_hitPointLocal;
        hit.collider = m_impl.colliderOf(r.m_hitCollisionObject, child);
        return r.m_hitFraction;
    }

    SweepHit hit;

private:
    const PhysicsWorld::Impl& m_impl;
    const ColliderEntry& m_self;
    btVector3 m_direction;
};

class PenetrationCallback : public btCollisionWorld::ContactResultCallback {
public:
    PenetrationCallback(const PhysicsWorld::Impl& impl, const ColliderEntry& self) : m_impl(impl), m_self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return blocks(m_impl, m_self, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Distances are negative in an overlap, so the smallest is the deepest: of -0.01 and -0.03
        // the second is kept. Starting at -1e-4 ignores mere touching.
        if (cp.getDistance() < deepest) {
            deepest = cp.getDistance();
            // The normal points from the second object towards the first.
            push = a->getCollisionObject() == m_self.object.get() ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }

    float deepest = -1e-4f;
    btVector3 push{0, 0, 0};

private:
    const PhysicsWorld::Impl& m_impl;
    const ColliderEntry& m_self;
};

class GroundRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    GroundRay(const PhysicsWorld::Impl& impl, const ColliderEntry& self, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), m_impl(impl), m_self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return blocks(m_impl, m_self, proxy); }

private:
    const PhysicsWorld::Impl& m_impl;
    const ColliderEntry& m_self;
};

class NeighbourList : public btBroadphaseAabbCallback {
public:
    NeighbourList(const PhysicsWorld::Impl& impl, const ColliderEntry& self, std::vector<RestingMove::Neighbour>& out)
        : m_impl(impl), m_self(self), m_out(out) {}
    bool process(const btBroadphaseProxy* proxy) override {
        RestingMove::Neighbour& n = m_out.emplace_back();
        n.proxy = proxy;
        if (const Proxy* p = proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) n.owner = *p;
        // Objects that do not block are listed too, so one that starts to block later shows up as
        // a difference.
        n.blocks = blocks(m_impl, m_self, proxy);
        if (n.blocks) {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            n.transform = o->getWorldTransform();
            n.shape = o->getCollisionShape();
            // The cast holds because the world's broadphase derives from Bullet's tree broadphase,
            // whose proxies are of this type. The box is the one stored in the tree, which is what
            // the queries walk.
            n.box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
        }
        return true;
    }

private:
    const PhysicsWorld::Impl& m_impl;
    const ColliderEntry& m_self;
    std::vector<RestingMove::Neighbour>& m_out;
};

bool sameProxy(const Proxy& a, const Proxy& b) {
    return a.kind == b.kind && a.collider == b.collider && a.body == b.body && a.groupRoot == b.groupRoot &&
           a.controllerRoot == b.controllerRoot;
}

// Compares exact bits, with no tolerance, so a replay can never hide a slow drift. The flags are
// those left by the move before, because they decide the lift: a controller that lands without
// moving has None at first and Below next, so its second move is worked out again and only the
// third can be replayed.
bool sameStart(const RestingMove::Start& a, const RestingMove::Start& b) {
    return a.proxyChanges == b.proxyChanges && a.removals == b.removals && a.ignoreChanges == b.ignoreChanges &&
           sameBits(a.center, b.center) && sameBits(a.displacement, b.displacement) && a.flags == b.flags &&
           sameBits(a.stepOffset, b.stepOffset) && sameBits(a.slopeLimit, b.slopeLimit) &&
           sameBits(a.skinWidth, b.skinWidth) && sameBits(a.height, b.height) && sameBits(a.radius, b.radius) &&
           sameProxy(a.self, b.self);
}

// Compares position by position, so the same neighbours in another order count as changed; that
// only costs a full move. Shape, transform and box matter just for those that block.
bool sameNeighbours(const std::vector<RestingMove::Neighbour>& a, const std::vector<RestingMove::Neighbour>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const RestingMove::Neighbour &x = a[i], &y = b[i];
        if (x.proxy != y.proxy || !sameProxy(x.owner, y.owner) || x.blocks != y.blocks) return false;
        if (x.blocks && (x.shape != y.shape || !sameBits(x.transform, y.transform) || !sameBits(x.box, y.box)))
            return false;
    }
    return true;
}

}  // namespace

// Grows the box of everything the current move has looked at. Each query of a move has to report
// here: a change outside the box goes unnoticed, and an outdated result would be replayed.
void PhysicsWorld::Impl::reach(const btVector3& lo, const btVector3& hi) {
    m_moveReach.lo.setMin(lo);
    m_moveReach.hi.setMax(hi);
}

// Bullet's query walks differ from a plain box test only by rounding; the
// margin keeps every object they could visit inside the box.
void PhysicsWorld::Impl::neighbours(const ColliderEntry& self, const MoveReach& box,
                                    std::vector<RestingMove::Neighbour>& out) {
    const btVector3 margin(0.1f, 0.1f, 0.1f);
    out.clear();
    NeighbourList list(*this, self, out);
    broadphase->aabbTest(box.lo - margin, box.hi + margin, list);
}

SweepHit PhysicsWorld::Impl::sweep(ColliderEntry& self, const btConvexShape& shape, const btVector3& from,
                                   const btVector3& to) {
    // The capsule does not turn during a sweep, so the boxes at both ends together cover the whole
    // path.
    btVector3 lo, hi, lo2, hi2;
    shape.getAabb(btTransform(btQuaternion::getIdentity(), from), lo, hi);
    shape.getAabb(btTransform(btQuaternion::getIdentity(), to), lo2, hi2);
    reach(lo, hi);
    reach(lo2, hi2);
    // Needs two distinct points, as a zero vector has no direction; the caller drops moves shorter
    // than 1e-6.
    SweepCallback cb(*this, self, (to - from).normalized());
    world->convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), from),
                           btTransform(btQuaternion::getIdentity(), to), cb);
    return cb.hit;
}

// Pushes the capsule out of its deepest overlap, up to four times, since one push can leave or
// cause another. In a corner, 0.03 into the floor and 0.01 into a wall, it goes up 0.03, then
// sideways 0.01, and the third pass finds nothing.
bool PhysicsWorld::Impl::recover(ColliderEntry& self, btVector3& center) {
    bool moved = false;
    for (int i = 0; i < 4; ++i) {
        self.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
        btVector3 lo, hi;
        self.object->getCollisionShape()->getAabb(self.object->getWorldTransform(), lo, hi);
        reach(lo, hi);
        PenetrationCallback cb(*this, self);
        world->contactTest(self.object.get(), cb);
        if (cb.deepest >= -1e-4f) break;
        center += cb.push * -cb.deepest;
        moved = true;
    }
    // The last pass may have changed the centre after the object was placed, so the object is
    // placed once more.
    self.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    return moved;
}

// The normal of the surface under a contact, not of the contact: on a step's
// edge the contact leans, while the step's top is flat and walkable.
btVector3 PhysicsWorld::Impl::surfaceNormal(ColliderEntry& self, const SweepHit& hit, const btVector3& center) {
    // Past the edge's rounding (a box's margin) onto the face beyond it.
    btVector3 out = hit.point - center;
    out.setY(0);
    float len = out.length();
    // A contact straight below the centre has no outward direction, so the ray then goes through
    // the contact itself. Otherwise it runs 0.05 further out, from 0.1 above to 0.1 below.
    btVector3 at = hit.point + (len > 1e-5f ? out / len * 0.05f : btVector3(0, 0, 0));
    GroundRay ray(*this, self, at + btVector3(0, 0.1f, 0), at - btVector3(0, 0.1f, 0));
    btVector3 lo = ray.m_rayFromWorld, hi = ray.m_rayFromWorld;
    lo.setMin(ray.m_rayToWorld);
    hi.setMax(ray.m_rayToWorld);
    reach(lo, hi);
    world->rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
    if (ray.hasHit() && ray.m_hitNormalWorld.y() > 0) return ray.m_hitNormalWorld.normalized();
    return hit.normal;
}

CollisionFlags PhysicsWorld::Impl::move(CharacterController& cc, Vec3 displacement) {
    catchUp(PhysicsAccess::entry(cc));
    // Fetched after catching up, so the rest works on the entry as that call left it.
    ColliderEntry* e = PhysicsAccess::entry(cc);
    if (!e || !e->object) return CollisionFlags::None;
    const auto& capsule = static_cast<const btConvexShape&>(*e->holder.shape);
    const float skin = std::max(cc.skinWidth, 1e-4f);
    // The inner maximum keeps the upper bound from falling below the lower one, for which
    // std::clamp is undefined.
    const float stepOffset = std::clamp(cc.stepOffset, 0.0f, std::max(cc.height(), 0.0f));
    // A surface is walkable when its normal's y is at least this: a limit of 45 degrees gives
    // about 0.707, so a steeper face with y 0.6 is refused.
    const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * 3.14159265358979f / 180.0f);

    const btVector3 before = e->object->getWorldTransform().getOrigin();
    const RestingMove::Start from{broadphase->proxyChanges(), m_removals, m_ignoreChanges, before,
                                  displacement, cc.collisionFlags(), cc.stepOffset, cc.slopeLimit,
                                  cc.skinWidth, cc.height(), cc.radius(), e->proxy};
    // The same move from the same resting place, among the same neighbours,
    // ends as the last one did.
    RestingMove* rest = e->rest.get();
    // The cheap comparison comes first; the tree is searched only if the start matches.
    bool repeat = rest && rest->valid && sameStart(rest->start, from);
    if (repeat) {
        neighbours(*e, rest->reach, m_moveNeighbours);
        repeat = sameNeighbours(rest->neighbours, m_moveNeighbours);
    }
    if (repeat) {
        // Copies: the hit callbacks may move or remove this controller.
        const CollisionFlags flags = rest->flags;
        const std::vector<ControllerHit> hits = rest->hits;
        // The same point for both ends gives zero velocity, yet the hit callbacks still run as
        // they would after a full move.
        finishMove(cc, *e, before, before, flags, hits);
        return flags;
    }

    m_moveReach = MoveReach{before, before};
    btVector3 start = before;
    recover(*e, start);
    const float feet = start.y() - std::max(cc.height() * 0.5f, cc.radius());

    struct Attempt {
        btVector3 center;
        CollisionFlags flags = CollisionFlags::None;
        bool climbedSteep = false;
        std::vector<ControllerHit> hits;
    };
    // Keeps the first hit on each collider within an attempt, so sliding along one wall reports it
    // once.
    auto record = [&](Attempt& a, const SweepHit& h, const btVector3& dir, float moved) {
        if (!h.collider) return;
        for (const ControllerHit& seen : a.hits)
            if (seen.collider == h.collider) return;
        a.hits.push_back({&cc, h.collider, fromBt(h.point), fromBt(h.normal), fromBt(dir), moved});
    };
    // Moves towards c + delta, stopping `skin` short of what it hits.
    auto advance = [&](btVector3& c, const btVector3& delta, SweepHit& hit) -> float {
        float len = delta.length();
        hit = SweepHit{};
        if (len < 1e-6f) return 0;
        hit = sweep(*e, capsule, c, c + delta);
        if (!hit.hit) {
            c += delta;
            return len;
        }
        btVector3 dir = delta / len;
        // The skin is measured square to the surface, so a slanting approach must stop earlier
        // along its path: with skin 0.02 and facing 0.5 it backs off 0.04. The floor of 0.1 caps
        // this at ten skins for grazing hits.
        float facing = std::max(-dir.dot(hit.normal), 0.1f);
        // Never negative: a capsule already nearer than the skin stays where it is and is not
        // pulled back.
        float moved = std::max(0.0f, hit.fraction * len - skin / facing);
        c += dir * moved;
        return moved;
    };

    // Works on its own copy of the centre and does not move the object, so attempts can be
    // repeated and compared; the hits of a dropped one are never reported.
    auto attempt = [&](float lift) {
        Attempt a;
        a.center = start;
        SweepHit h;
        // Up: a jump, or lifted by the step offset to walk over low steps.
        float up = std::max(displacement.y, 0.0f) + lift;
        float lifted = 0;
        if (up > 0) {
            float moved = advance(a.center, btVector3(0, up, 0), h);
            // A lift is only asked for when not rising, so this is the height really gained, less
            // than the step offset under a low ceiling.
            lifted = lift > 0 ? moved : 0;
            if (h.hit && displacement.y > 0) {
                a.flags |= CollisionFlags::Above;
                record(a, h, btVector3(0, 1, 0), moved);
            }
        }
        // Sideways: whatever is hit is a wall to slide along.
        btVector3 side(displacement.x, 0, displacement.z);
        btVector3 remaining = side;
        for (int i = 0; i < 4 && remaining.length() > 1e-6f; ++i) {
            btVector3 dir = remaining.normalized();
            float len = remaining.length();
            float moved = advance(a.center, remaining, h);
            if (!h.hit) break;
            a.flags |= CollisionFlags::Sides;
            record(a, h, dir, moved);
            btVector3 wall(h.normal.x(), 0, h.normal.z());
            if (wall.length() < 1e-3f) break;
            wall.normalize();
            btVector3 rest = dir * (len - moved);
            // Removes the part that goes into the wall: with 1 m left along x and a wall normal of
            // (-0.707, 0, 0.707), it goes on by (0.5, 0, 0.5).
            rest -= wall * rest.dot(wall);
            // A slide that no longer leads the wanted way ends here, so a corner does not send the
            // capsule back.
            if (rest.dot(side) <= 0) break;
            remaining = rest;
        }
        // Down: first undo the lift, landing on whatever is there, then fall,
        // sliding off surfaces too steep to stand on. Standing needs a
        // walkable face under the contact and, after a lift, a contact no
        // higher than a step: the lift must not carry it onto a ledge it only
        // brushed with the side of its foot.
        bool landed = false;
        auto touch = [&](const btVector3& dir, float moved) {
            record(a, h, dir, moved);
            if (h.normal.y() < 0.05f) return;
            a.flags |= CollisionFlags::Below;
            // With feet at 0, step offset 0.3 and skin 0.02, a contact at 0.31 can be stood on
            // after a lift, one at 0.4 cannot.
            bool stepSized = lift == 0 || h.point.y() <= feet + stepOffset + skin;
            landed = stepSized && surfaceNormal(*e, h, a.center).y() >= cosLimit;
        };
        if (lifted > 0) {
            float moved = advance(a.center, btVector3(0, -lifted, 0), h);
            if (h.hit) touch(btVector3(0, -1, 0), moved);
        }
        btVector3 fall(0, -std::max(-displacement.y, 0.0f), 0);
        for (int i = 0; i < 4 && !landed && fall.length() > 1e-6f; ++i) {
            btVector3 dir = fall.normalized();
            float len = fall.length();
            float moved = advance(a.center, fall, h);
            if (!h.hit) break;
            touch(dir, moved);
            btVector3 rest = dir * (len - moved);
            // Keeps only the part along the slope: 1 m of fall left on a normal of (0.8, 0.6, 0)
            // becomes (0.48, -0.64, 0).
            fall = rest - h.normal * rest.dot(h.normal);
        }
        a.climbedSteep = lift > 0 && !landed && a.center.y() > start.y() + 1e-3f;
        return a;
    };

    // These flags are still those of the previous move, so a controller that was in the air then
    // gets no lift now.
    bool grounded = hasAny(cc.collisionFlags(), CollisionFlags::Below);
    bool walking = btVector3(displacement.x, 0, displacement.z).length() > 1e-6f;
    float lift = grounded && walking && displacement.y <= 0 ? stepOffset : 0.0f;
    Attempt result = attempt(lift);
    // Lifted onto a slope it may not walk up: walk without the lift instead.
    if (result.climbedSteep) result = attempt(0);
    // Lifted, the body can meet the edge of a ceiling lower than its top plus
    // the lift, where it passes unlifted (a crawl hole): keep the farther walk.
    if (lift > 0 && hasAny(result.flags, CollisionFlags::Sides)) {
        Attempt flat = attempt(0);
        auto across = [&](const Attempt& a) {
            return btVector3(a.center.x() - start.x(), 0, a.center.z() - start.z()).length();
        };
        // The skin as a margin keeps the lifted walk when both get about equally far.
        if (across(flat) > across(result) + skin) result = std::move(flat);
    }

    // Only a move that stayed put is worth keeping: the next one starts where it did.
    if (sameBits(result.center, before)) {
        if (!rest) {
            e->rest = std::make_unique<RestingMove>();
            rest = e->rest.get();
        }
        rest->valid = true;
        rest->start = from;
        rest->reach = m_moveReach;
        // Taken before the callbacks run, so whatever they change in the box counts as a
        // difference next time.
        neighbours(*e, rest->reach, rest->neighbours);
        rest->flags = result.flags;
        rest->hits = result.hits;
    } else if (rest) {
        rest->valid = false;
    }
    finishMove(cc, *e, before, result.center, result.flags, result.hits);
    return result.flags;
}

void PhysicsWorld::Impl::finishMove(CharacterController& cc, ColliderEntry& e, const btVector3& before,
                                    const btVector3& center, CollisionFlags flags,
                                    const std::vector<ControllerHit>& hits) {
    e.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    world->updateSingleAabb(e.object.get());
    wake(e);
    Object& o = cc.object();
    // The capsule's centre is offset from the object: with an offset of (0, 1, 0), no rotation and
    // the capsule at height 1, the object stands at 0.
    o.setPosition(fromBt(center) - o.rotation().rotate(cc.center()));

    float dt = o.world().time().deltaTime;
    // Measured from before the overlap was resolved, so that push counts as velocity too.
    PhysicsAccess::velocity(cc) = dt > 0 ? fromBt(center - before) * (1.0f / dt) : Vec3{};
    PhysicsAccess::flags(cc) = flags;

    // Comes last, when position, velocity and flags are already up to date for the callbacks,
    // which may move or remove the controller.
    for (const ControllerHit& hit : hits) {
        const auto& components = o.components();
        for (std::size_t i = 0; i < components.size(); ++i)
            if (components[i]->activeAndEnabled()) components[i]->onControllerColliderHit(hit);
    }
}

}  // namespace engine
