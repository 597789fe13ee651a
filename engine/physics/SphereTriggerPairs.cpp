/*
 * Finds the contact of a sphere with a box or triangle mesh directly from the point nearest the
 * sphere's centre, for pairs with a trigger in them. The constructor puts a create function in the
 * dispatcher for both orders of each shape pair; that function builds a SphereTouch for a trigger
 * pair and hands other pairs to Bullet's function. On each pass SphereTouch empties its manifold,
 * asks nearestOnBox or nearestOnMesh for the nearest point and adds at most one contact.
 */
#include "engine/physics/SphereTriggerPairs.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

// The other shape's point nearest the sphere's centre, in world space, and
// the way from it to the centre.
struct Nearest {
    btVector3 point;
    btVector3 toCentre;  // unit
    btScalar distance;   // negative with the centre inside
};

// A box is its core rounded by its margin, as Bullet sees it.
std::optional<Nearest> nearestOnBox(const btBoxShape& box, const btTransform& pose, const btVector3& centre) {
    // Worked out in the box's own space, where clamping each coordinate to the core gives the
    // nearest core point. With a core of 0.96 and a margin of 0.04, a centre at (2, 0, 0) clamps
    // to x = 0.96, so outside is 1.04, the surface point is at x = 1 and the distance is 1.
    const btVector3 p = pose.invXform(centre);
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    const btScalar margin = box.getMargin();
    btVector3 q = p;
    q.setMax(-core);
    q.setMin(core);
    const btVector3 out = p - q;
    const btScalar outside = out.length();
    // Below this length the offset gives no usable direction, so a centre on the core's surface is
    // handled as inside. A centre within the margin still comes through here and gets a negative
    // distance.
    if (outside > SIMD_EPSILON) {
        const btVector3 n = out / outside;
        return Nearest{pose(q + n * margin), pose.getBasis() * n, outside - margin};
    }
    // Inside the core: out through the nearest face.
    int axis = 0;
    btScalar least = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        // Distance left to the nearer of the two faces on this axis; on a tie the lower axis wins.
        // With a core of 0.96 and a centre at (0.5, 0, 0), x has 0.46 left against 0.96 on y and
        // z, so the way out is +x and the distance is -0.46 - 0.04 = -0.5.
        const btScalar room = core[i] - btFabs(p[i]);
        if (room < least) {
            least = room;
            axis = i;
        }
    }
    btVector3 n(0, 0, 0);
    n[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
    btVector3 face = p;
    face[axis] = n[axis] * (core[axis] + margin);
    return Nearest{pose(face), pose.getBasis() * n, -least - margin};
}

// Closest point of a triangle to p (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 closestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Keeps the nearest triangle of those the mesh passes in. The search starts at the squared reach,
// so a triangle at exactly that distance or beyond is never taken, and of equally near ones the
// first stays.
class NearestTriangle : public btTriangleCallback {
public:
    NearestTriangle(const btVector3& centre, btScalar reach) : m_centre(centre), m_best(reach * reach) {}

    void processTriangle(btVector3* t, int, int) override {
        const btVector3 q = closestOnTriangle(m_centre, t[0], t[1], t[2]);
        const btScalar d2 = (m_centre - q).length2();
        if (d2 >= m_best) return;
        m_best = d2;
        m_point = q;
        // Kept unnormalised, as it is needed only when the centre lies on the surface.
        m_face = (t[1] - t[0]).cross(t[2] - t[0]);
        m_found = true;
    }

    // In the mesh's own space. A centre on the surface goes out along the face.
    std::optional<Nearest> nearest() const {
        if (!m_found) return std::nullopt;
        const btScalar d = btSqrt(m_best);
        // The direction runs from the surface to the centre on whichever side it lies. A mesh has
        // no inside here, so its distance is never negative.
        if (d > SIMD_EPSILON) return Nearest{m_point, (m_centre - m_point) / d, d};
        // A face with almost no area has no usable normal, so the mesh's y axis stands in to keep
        // toCentre unit.
        const btVector3 n = m_face.length2() > SIMD_EPSILON ? m_face.normalized() : btVector3(0, 1, 0);
        return Nearest{m_point, n, d};
    }

private:
    btVector3 m_centre;
    btScalar m_best;
    btVector3 m_point{0, 0, 0}, m_face{0, 1, 0};
    bool m_found = false;
};

std::optional<Nearest> nearestOnMesh(const btConcaveShape& mesh, const btTransform& pose, const btVector3& centre,
                                     btScalar reach) {
    // The search runs in the mesh's space, where its triangles are stored. The pose only turns and
    // moves, so distances need no conversion on the way back.
    const btVector3 local = pose.invXform(centre);
    const btVector3 box(reach, reach, reach);
    NearestTriangle search(local, reach);
    // The box encloses the sphere of radius `reach`; triangles near its corners may be passed in
    // too, and processTriangle drops them by distance.
    mesh.processAllTriangles(&search, local - box, local + box);
    std::optional<Nearest> n = search.nearest();
    if (n) {
        n->point = pose(n->point);
        // Directions take the rotation alone; applying the whole pose would add the mesh's
        // position.
        n->toCentre = pose.getBasis() * n->toCentre;
    }
    return n;
}

class SphereTouch : public btCollisionAlgorithm {
public:
    // Manifolds come and go when Bullet's own would (a mesh pair's at once,
    // a box pair's at its first pass), so the dispatcher keeps the solid
    // pairs' manifolds in the order Bullet gives them.
    SphereTouch(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* sphere,
                const btCollisionObjectWrapper* other, bool sphereFirst)
        : btCollisionAlgorithm(ci), m_sphereFirst(sphereFirst) {
        if (other->getCollisionShape()->isConcave())
            m_manifold = m_dispatcher->getNewManifold(sphere->getCollisionObject(), other->getCollisionObject());
    }
    ~SphereTouch() override {
        if (m_manifold) m_dispatcher->releaseManifold(m_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult* out) override {
        const btCollisionObjectWrapper* sphere = m_sphereFirst ? a : b;
        const btCollisionObjectWrapper* other = m_sphereFirst ? b : a;
        // For a mesh pair the constructor put the sphere first, which can differ from a and b
        // here; addContactPoint compares the manifold's first body with the result's and swaps
        // when needed.
        if (!m_manifold) m_manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        out->setPersistentManifold(m_manifold);
        // Contacts are rebuilt from nothing on each pass, so both early returns below leave the
        // manifold empty and the pair not touching.
        m_manifold->clearManifold();
        const btScalar radius = static_cast<const btSphereShape*>(sphere->getCollisionShape())->getRadius();
        const btVector3 centre = sphere->getWorldTransform().getOrigin();
        const btScalar breaking = m_manifold->getContactBreakingThreshold();
        const btCollisionShape* shape = other->getCollisionShape();
        const std::optional<Nearest> n =
            shape->getShapeType() == BOX_SHAPE_PROXYTYPE
                ? nearestOnBox(*static_cast<const btBoxShape*>(shape), other->getWorldTransform(), centre)
                : nearestOnMesh(*static_cast<const btConcaveShape*>(shape), other->getWorldTransform(), centre,
                                radius + breaking);
        if (!n) return;
        // Negative when overlapping: a radius of 0.5 at distance 0.4 gives -0.1. A gap smaller
        // than the breaking threshold still adds a point, with positive depth.
        const btScalar depth = n->distance - radius;
        if (depth >= breaking) return;
        // Bullet's points lie on the second shape, with its normal towards the first.
        if (m_sphereFirst)
            out->addContactPoint(n->toCentre, n->point, depth);
        else
            out->addContactPoint(-n->toCentre, centre - n->toCentre * radius, depth);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        // 1 means the whole motion is free, so this pair never shortens a continuous move.
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (m_manifold) manifolds.push_back(m_manifold);
    }

private:
    bool m_sphereFirst;
    btPersistentManifold* m_manifold = nullptr;
};

bool isTriggerPair(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    return !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
}

// Trigger pairs get a SphereTouch; a pair of solids, or one sharing a
// manifold Bullet set up, keeps Bullet's algorithm.
class SphereTouchCreateFunc : public btCollisionAlgorithmCreateFunc {
public:
    SphereTouchCreateFunc(btCollisionAlgorithmCreateFunc& bullets, bool sphereFirst)
        : m_bullets(bullets), m_sphereFirst(sphereFirst) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // Chosen once, when the pair gets its algorithm; a later change of contact response has no
        // effect on the choice until a new algorithm is created.
        if (ci.m_manifold || !isTriggerPair(a, b)) return m_bullets.CreateCollisionAlgorithm(ci, a, b);
        void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereTouch));
        // SphereTouch takes the sphere first, so the wrappers are swapped for the other order and
        // the flag tells processCollision how to read its arguments.
        return m_sphereFirst ? new (mem) SphereTouch(ci, a, b, true) : new (mem) SphereTouch(ci, b, a, false);
    }

private:
    btCollisionAlgorithmCreateFunc& m_bullets;
    bool m_sphereFirst;
};

constexpr int kOthers[] = {BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE};

}  // namespace

// The dispatcher's pool hands out blocks of one fixed size, which must be large enough for a
// SphereTouch.
int SphereTriggerPairs::algorithmSize() {
    return sizeof(SphereTouch);
}

SphereTriggerPairs::SphereTriggerPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    for (int other : kOthers) {
        for (bool sphereFirst : {true, false}) {
            const int a = sphereFirst ? SPHERE_SHAPE_PROXYTYPE : other;
            const int b = sphereFirst ? other : SPHERE_SHAPE_PROXYTYPE;
            // Read from the configuration, not the dispatcher: whatever was registered for these
            // types before is replaced, and pairs of solids go to the configuration's function,
            // which must outlive this object.
            btCollisionAlgorithmCreateFunc* bullets = config.getCollisionAlgorithmCreateFunc(a, b);
            if (!bullets) continue;
            m_create.push_back(std::make_unique<SphereTouchCreateFunc>(*bullets, sphereFirst));
            // The dispatcher keeps the raw pointer. Each function is allocated on its own, so its
            // address holds while m_create grows.
            dispatcher.registerCollisionCreateFunc(a, b, m_create.back().get());
        }
    }
}

SphereTriggerPairs::~SphereTriggerPairs() = default;

}  // namespace engine
