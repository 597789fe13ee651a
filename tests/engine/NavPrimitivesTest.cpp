/*
 * Checks generated shapes and collider geometry by measuring them, so no test depends on how a
 * shape is split into triangles. Small helpers reduce a mesh to its bounds, its signed volume and
 * its number of unpaired edges, and the shape tests compare these with values worked out by hand.
 * The collider tests build an object in a fresh world, append its collider's triangles to an empty
 * mesh and measure the result in world space. Lookup by name is tested for shared results and for
 * names it must refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/geometry/Primitives.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265358979f;

struct Bounds {
    // The box starts inside out so that the first point replaces both corners. A mesh without
    // vertices leaves lo above hi, which matches no expected bounds.
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
};

Bounds boundsOf(const TriangleMesh& m) {
    Bounds b;
    for (Vec3 p : m.positions) {
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

// Corner k (0 to 2) of triangle t, with no range check: triangle 2, corner 1 reads index 7.
Vec3 corner(const TriangleMesh& m, std::size_t t, int k) { return m.positions[m.indices[t * 3 + k]]; }

// Divergence theorem: positive for a closed solid whose faces point out.
float signedVolume(const TriangleMesh& m) {
    double v = 0;
    // Each term is six times the signed volume of the tetrahedron between the origin and one face,
    // hence the division by 6 at the end. For a closed surface the parts outside the solid cancel,
    // so the origin may lie anywhere.
    for (std::size_t t = 0; t < m.triangleCount(); ++t)
        v += dot(corner(m, t, 0), cross(corner(m, t, 1), corner(m, t, 2)));
    return static_cast<float>(v / 6);
}

// Every edge a -> b must be met by an edge b -> a of another face: the
// surface is closed and wound the same way throughout. Positions are
// compared, not indices, as faces need not share vertices.
int unmatchedEdges(const TriangleMesh& m) {
    using Key = std::tuple<long, long, long>;
    // Positions snap to a grid of 0.0001, so copies of a vertex that differ only by rounding
    // normally get the same key: 0.5 becomes 5000.
    auto key = [](Vec3 p) { return Key{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; };
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < m.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k) {
            Key a = key(corner(m, t, k)), b = key(corner(m, t, (k + 1) % 3));
            // An edge whose ends coincide, as in a triangle collapsed to a point at one side, has
            // no direction to pair and would count as open.
            if (a == b) continue;
            // An edge cancels one waiting opposite edge, or waits itself. Two faces wound against
            // each other run their shared edge the same way, so both entries stay and the result
            // is 2.
            auto back = edges.find({b, a});
            if (back != edges.end() && back->second > 0) --back->second;
            else ++edges[{a, b}];
        }
    int open = 0;
    for (auto& [e, n] : edges) open += n;
    return open;
}

void expectNear(Vec3 actual, Vec3 expected, float tol, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tol) << what;
    EXPECT_NEAR(actual.y, expected.y, tol) << what;
    EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

}  // namespace

TEST(NavPrimitives, SolidsAreClosedFaceOutwardAndFillTheirBounds) {
    // Volume of a regular n-sided prism inscribed in radius r: n triangles of r² sin(2π/n) / 2,
    // times the height. For 12 sides, radius 0.5 and height 2 this gives 1.5, less than the round
    // cylinder's 1.57.
    auto prism = [](int n, float r, float h) {
        return 0.5f * static_cast<float>(n) * r * r * std::sin(2 * kPi / static_cast<float>(n)) * h;
    };
    struct Case {
        const char* name;
        TriangleMesh mesh;
        float volume;
        float volumeTolerance;
        Vec3 lo, hi;
    };
    // Five steps fill (1 + 2 + 3 + 4 + 5) / 25 = 0.6 of the unit cube. Sphere and capsule are
    // compared with the smooth solids, so their tolerances are wider. A capsule of height 0.2 is
    // shorter than its two caps and is expected to become a plain sphere of radius 0.5.
    const Case cases[] = {
        {"box", boxMesh(), 1, 1e-5f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"one step", stairsMesh(1), 1, 1e-5f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"five steps", stairsMesh(5), 6.0f / 10, 1e-5f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", cylinderMesh(12), prism(12, 0.5f, 2), 1e-4f, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"sphere", sphereMesh(), 4.0f / 3 * kPi * 0.125f, 0.03f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"capsule", capsuleMesh(0.5f, 2), kPi * 0.25f + 4.0f / 3 * kPi * 0.125f, 0.05f, {-0.5f, -1, -0.5f},
         {0.5f, 1, 0.5f}},
        {"capsule without middle", capsuleMesh(0.5f, 0.2f), 4.0f / 3 * kPi * 0.125f, 0.03f, {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unmatchedEdges(c.mesh), 0);
        EXPECT_NEAR(signedVolume(c.mesh), c.volume, c.volumeTolerance);
        Bounds b = boundsOf(c.mesh);
        expectNear(b.lo, c.lo, 1e-4f, "lowest corner");
        expectNear(b.hi, c.hi, 1e-4f, "highest corner");
        for (auto i : c.mesh.indices) ASSERT_LT(i, c.mesh.positions.size());
    }
}

TEST(NavPrimitives, StairsRiseTowardPlusZInEqualSteps) {
    const int steps = 4;
    TriangleMesh m = stairsMesh(steps);
    // Upward faces by height: each tread is a quarter of the footprint, and
    // the higher it is the further along +Z.
    std::map<long, std::pair<float, float>> treads;  // height (mm) -> area, mean z
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        Vec3 a = corner(m, t, 0), b = corner(m, t, 1), c = corner(m, t, 2);
        Vec3 n = cross(b - a, c - a);
        // Keeps faces tilted less than 60 degrees from straight up. This drops risers, sides and
        // the underside, and also triangles without area, whose normal is zero.
        if (n.y <= 0.5f * n.length()) continue;
        auto& [area, z] = treads[std::lround(a.y * 1000)];
        float da = 0.5f * n.length();
        // Running mean of z weighted by area; it needs the old area, so the area is increased
        // afterwards. A new map entry starts with both at zero.
        z = (z * area + da * (a.z + b.z + c.z) / 3) / (area + da);
        area += da;
    }
    ASSERT_EQ(treads.size(), static_cast<std::size_t>(steps));
    float lastZ = -1;
    int i = 0;
    // The map runs from the lowest tread to the highest, so a growing mean z proves the climb
    // toward +Z. With four steps the expected heights are -250, 0, 250 and 500 mm.
    for (auto& [height, tread] : treads) {
        ++i;
        EXPECT_EQ(height, std::lround((-0.5f + static_cast<float>(i) / steps) * 1000));
        EXPECT_NEAR(tread.first, 1.0f / steps, 1e-5f);
        EXPECT_GT(tread.second, lastZ);
        lastZ = tread.second;
    }
    // The mean z of a tread is its middle, half a tread short of the edge: 0.5 - 0.125 = 0.375 for
    // four steps.
    EXPECT_NEAR(lastZ, 0.5f - 0.5f / steps, 1e-5f) << "the top step is at the +Z end";
}

TEST(NavPrimitives, PlaneIsTenMetresSquareFacingUp) {
    TriangleMesh m = planeMesh();
    float area = 0;
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        Vec3 n = cross(corner(m, t, 1) - corner(m, t, 0), corner(m, t, 2) - corner(m, t, 0));
        EXPECT_GT(n.y, 0) << "triangle " << t;
        area += 0.5f * n.length();
    }
    EXPECT_NEAR(area, 100, 1e-3f);
    Bounds b = boundsOf(m);
    expectNear(b.lo, {-5, 0, -5}, 1e-5f, "lowest corner");
    expectNear(b.hi, {5, 0, 5}, 1e-5f, "highest corner");
}

TEST(NavPrimitives, NamesGiveSharedMeshesAndUnknownNamesNone) {
    for (const char* name : {"box", "plane", "stairs", "stairs:3", "cylinder", "sphere", "capsule"}) {
        const TriangleMesh* m = primitiveMesh(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_GT(m->triangleCount(), 0u) << name;
        // Compares pointers, not contents: a second lookup must return the very same mesh object.
        EXPECT_EQ(primitiveMesh(name), m) << name << " is built once";
    }
    EXPECT_EQ(primitiveMesh("stairs")->triangleCount(), stairsMesh(kDefaultStairSteps).triangleCount());
    EXPECT_EQ(primitiveMesh("stairs:3")->triangleCount(), stairsMesh(3).triangleCount());
    // Names must match exactly: a step count of zero, a count that is no number, a trailing space
    // or a different case gives null instead of a fallback shape.
    for (const char* name : {"teapot.obj", "stairs:0", "stairs:x", "stairs:3 ", "Box", ""})
        EXPECT_EQ(primitiveMesh(name), nullptr) << '"' << name << '"';
}

TEST(NavPrimitives, ColliderTrianglesFollowTheObjectAndItsParentsScale) {
    struct Case {
        const char* name;
        std::function<Collider*(World&)> make;
        Vec3 lo, hi;
        std::optional<float> volume;  // checks the faces still point out
    };
    const Case cases[] = {
        {"box with size and center",
         [](World& w) {
             auto* o = w.createObject("Crate");
             // The box's centre lands at (1, 2, 3) + (0, 2, 0) = (1, 4, 3), and half the size, (1,
             // 2, 3), either way gives the expected corners.
             o->setLocalPosition({1, 2, 3});
             auto* c = o->addComponent<BoxCollider>();
             c->setSize({2, 4, 6});
             c->setCenter({0, 2, 0});
             return c;
         },
         {0, 2, 0}, {2, 6, 6}, 48.0f},
        {"box on a turned, stretched parent",
         [](World& w) {
             auto* parent = w.createObject("Shelf");
             parent->setLocalPosition({10, 0, 0});
             parent->setLocalScale({2, 1, 1});
             parent->setEulerAngles({0, 90, 0});
             auto* o = w.createObject("Board", parent);
             o->setLocalPosition({1, 0, 0});
             o->setLocalRotation({});  // turned with its parent
             auto* c = o->addComponent<BoxCollider>();
             c->setSize({1, 2, 3});
             c->setCenter({0, 1, 0});
             return c;
         },
         // The child sits 2 m along the parent's turned X (world -Z); its
         // local X, doubled by the parent, runs along world -Z too.
         {8.5f, 0, -3}, {11.5f, 2, -1}, 12.0f},
        {"mirrored box",
         [](World& w) {
             auto* o = w.createObject("Mirror");
             // A negative scale on one axis turns the winding of the triangles around. Unless the
             // conversion turns it back, the volume comes out as -1 instead of 1.
             o->setLocalScale({-1, 1, 1});
             return o->addComponent<BoxCollider>();
         },
         {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, 1.0f},
        {"sphere takes the largest scale",
         [](World& w) {
             auto* o = w.createObject("Ball");
             // A sphere stays round under uneven scale: 0.5 times the largest factor, 3, gives a
             // radius of 1.5 on all axes.
             o->setLocalScale({1, 3, 1});
             auto* c = o->addComponent<SphereCollider>();
             c->setRadius(0.5f);
             return c;
         },
         {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, std::nullopt},
        {"capsule lies along the object's turned Y",
         [](World& w) {
             auto* o = w.createObject("Log");
             o->setEulerAngles({0, 0, 90});
             auto* c = o->addComponent<CapsuleCollider>();
             c->setRadius(0.25f);
             // The height includes both caps, so the capsule reaches 1.5 m to each side along
             // world X after the turn.
             c->setHeight(3);
             return c;
         },
         {-1.5f, -0.25f, -0.25f}, {1.5f, 0.25f, 0.25f}, std::nullopt},
        {"mesh collider primitive",
         [](World& w) {
             auto* o = w.createObject("Rug");
             o->setLocalPosition({0, 1, 0});
             o->setLocalScale({0.1f, 1, 0.2f});
             return o->addComponent<MeshCollider>();  // "plane"
         },
         {-0.5f, 1, -1}, {0.5f, 1, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt(SettingsStore::inMemory());
        Collider* collider = c.make(rt.world());
        TriangleMesh out;
        ASSERT_TRUE(appendColliderTriangles(*collider, out));
        Bounds b = boundsOf(out);
        expectNear(b.lo, c.lo, 0.02f, "lowest corner");
        expectNear(b.hi, c.hi, 0.02f, "highest corner");
        if (c.volume) {
            EXPECT_NEAR(signedVolume(out), *c.volume, 1e-3f);
        }
    }
}

TEST(NavPrimitives, MeshFilesAreNotPrimitivesAndAddNothing) {
    Runtime rt(SettingsStore::inMemory());
    auto* c = rt.world().createObject("Statue")->addComponent<MeshCollider>();
    c->setMesh("statue.obj");
    // The output starts with the box's 12 triangles, which shows that a refused collider leaves
    // what was already there.
    TriangleMesh out = boxMesh();
    EXPECT_FALSE(appendColliderTriangles(*c, out));
    EXPECT_EQ(out.triangleCount(), 12u);
}
