// Lighting baked into merged vertices: where faces are divided and what each corner gets.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/Runtime.h"
#include "engine/render/gl/RenderMesh.h"
#include "engine/render/gl/VertexLighting.h"

using namespace engine;

namespace {

// Bakes lamps into a merged box slab and checks the triangle counts, the joins between pieces, the
// texture coordinates and the vertex colours that result. bakeLighting changes the vertex and
// index lists in place, so each test builds its own Slab and records whatever it compares against
// before the call. Expected colours come from lightAt, which is itself held against values worked
// out by hand.
Vec3 at(const float* p) {
    return {p[0], p[1], p[2]};
}

// A 6 x 0.2 x 6 m floor slab, its top at y 0, merged as the renderer merges it.
struct Slab {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The Runtime lives only for this constructor; the slab keeps just the merged lists, with x
    // and z running from -3 to 3.
    Slab() {
        Runtime rt(SettingsStore::inMemory());
        Object* o = rt.world().createObject("Slab");
        o->setLocalPosition({0, -0.1f, 0});
        o->setLocalScale({6, 0.2f, 6});
        RenderMesh::of("box")->appendTo(vertices, indices, ObjectTransform(*o), {0.5f, 0.5f, 0.5f, 1}, 0, 0);
    }
    // Triangles whose corners' normal points along `n`.
    int facing(Vec3 n) const {
        int count = 0;
        for (std::size_t t = 0; t < indices.size(); t += 3)
            if (dot(at(vertices[indices[t]].normal), n) > 0.99f) ++count;
        return count;
    }
    // +1 or -1 when every triangle winds the same way about its normal, else 0.
    int winding() const {
        // 0 stands for no triangle seen yet, so an empty list also returns 0.
        int sign = 0;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            Vec3 a = at(vertices[indices[t]].position), b = at(vertices[indices[t + 1]].position),
                 c = at(vertices[indices[t + 2]].position);
            int s = dot(cross(b - a, c - a), at(vertices[indices[t]].normal)) > 0 ? 1 : -1;
            if (sign != 0 && s != sign) return 0;
            sign = s;
        }
        return sign;
    }
};

BakedLight lamp(Vec3 position, float range, Vec3 color) {
    BakedLight l;
    l.position = position;
    l.range = range;
    l.color = color;
    return l;
}
// The three channels differ so that a swapped one shows. From 2 m up, a range of 4 reaches about
// 3.46 m across the top, short of its corners at 4.24 m.
const BakedLight kLamp = lamp({0, 2, 0}, 4, {1, 0.5f, 0.25f});

}  // namespace

TEST(VertexLighting, OnlyFacesTurnedToALightInRangeAreDivided) {
    struct Case {
        const char* what;
        std::vector<BakedLight> lights;
        // A divided 6 m side has 6 steps, so a lit face becomes 36 squares of two triangles, 72 in
        // all.
        int top, bottom;  // triangles afterwards
    } cases[] = {
        {"no light", {}, 2, 2},
        {"a lamp above", {kLamp}, 2 * 6 * 6, 2},
        {"a lamp out of range", {lamp({0, 9, 0}, 4, {1, 1, 1})}, 2, 2},
        {"a lamp below lights the underside", {lamp({0, -3, 0}, 4, {1, 1, 1})}, 2, 2 * 6 * 6},
    };
    for (const Case& c : cases) {
        Slab s;
        const int winding = s.winding();
        ASSERT_NE(winding, 0);
        bakeLighting(s.vertices, s.indices, 0, 0, c.lights, {0.2f, 0.2f, 0.2f}, 1.0f);
        EXPECT_EQ(s.facing({0, 1, 0}), c.top) << c.what;
        EXPECT_EQ(s.facing({0, -1, 0}), c.bottom) << c.what;
        EXPECT_EQ(s.winding(), winding) << c.what << ": the pieces face the way their face did";
    }
}

TEST(VertexLighting, DividedFacesLeaveNoGapsAndKeepTheirTextureMapping) {
    Slab s;
    const std::vector<MeshVertex> before = s.vertices;
    bakeLighting(s.vertices, s.indices, 0, 0, {kLamp}, {0.2f, 0.2f, 0.2f}, 1.0f);
    // Inside the divided top every edge is shared by two triangles, once each way.
    std::map<std::tuple<float, float, float, float>, int> edges;
    for (std::size_t t = 0; t < s.indices.size(); t += 3) {
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) p[k] = at(s.vertices[s.indices[t + k]].position);
        // Keeps triangles lying wholly in the top plane; side faces touch it with some corners
        // only.
        if (std::fabs(p[0].y) > 1e-5f || std::fabs(p[1].y) > 1e-5f || std::fabs(p[2].y) > 1e-5f) continue;
        for (int k = 0; k < 3; ++k) {
            Vec3 a = p[k], b = p[(k + 1) % 3];
            // Neighbours with the same winding run along a shared edge in opposite directions, so
            // their entries cancel. A long edge meeting two half edges would not cancel, and
            // neither would ends differing in the last bit, as the keys are exact floats.
            edges[{a.x, a.z, b.x, b.z}] += 1;
            edges[{b.x, b.z, a.x, a.z}] -= 1;
        }
    }
    for (auto& [e, balance] : edges) {
        // Both ends must lie on the same border line, since an inner edge may touch the border
        // with one end. Border edges have one triangle and stay unbalanced.
        bool border = std::fabs(std::get<0>(e)) > 2.999f && std::fabs(std::get<0>(e) - std::get<2>(e)) < 1e-5f;
        border = border || (std::fabs(std::get<1>(e)) > 2.999f && std::fabs(std::get<1>(e) - std::get<3>(e)) < 1e-5f);
        if (!border) {
            EXPECT_EQ(balance, 0) << "an edge inside the top from (" << std::get<0>(e) << ", " << std::get<1>(e) << ")";
        }
    }
    // Texture coordinates stay the same function of position as on the whole face.
    auto topCorner = [&](float x, float z) {
        // The normal test picks the top's own vertex from those the side faces have at the same
        // place.
        for (const MeshVertex& v : before)
            if (std::fabs(v.position[0] - x) < 1e-4f && std::fabs(v.position[2] - z) < 1e-4f &&
                v.position[1] > -1e-4f && v.normal[1] > 0.5f)
                return v;
        ADD_FAILURE() << "no top corner at " << x << ", " << z;
        return MeshVertex{};
    };
    MeshVertex a = topCorner(-3, -3), b = topCorner(3, 3);
    for (const MeshVertex& v : s.vertices) {
        if (v.normal[1] < 0.5f || v.position[1] < -1e-4f) continue;
        // u follows x alone and v follows z alone: at x 0, fx is 0.5 and u must lie midway between
        // the two corners.
        float fx = (v.position[0] + 3) / 6, fz = (v.position[2] + 3) / 6;
        EXPECT_NEAR(v.uv[0], a.uv[0] + (b.uv[0] - a.uv[0]) * fx, 1e-4f);
        EXPECT_NEAR(v.uv[1], a.uv[1] + (b.uv[1] - a.uv[1]) * fz, 1e-4f);
    }
}

TEST(VertexLighting, EachCornerIsColourTimesAmbientPlusTheLightThere) {
    Slab s;
    const Vec3 ambient{0.2f, 0.2f, 0.2f};
    bakeLighting(s.vertices, s.indices, 0, 0, {kLamp}, ambient, 1.0f);
    int checked = 0;
    for (const MeshVertex& v : s.vertices) {
        Vec3 p = at(v.position), n = at(v.normal).normalized();
        Vec3 light = ambient + lightAt(kLamp, p, n);
        // 0.5 is the slab's own colour. Under the lamp red is 0.5 * (0.2 + 0.5625) = 0.381, stored
        // as 97; one step of rounding is allowed.
        EXPECT_NEAR(v.color[0], std::lround(std::fmin(0.5f * light.x, 1) * 255), 1);
        EXPECT_NEAR(v.color[1], std::lround(std::fmin(0.5f * light.y, 1) * 255), 1);
        EXPECT_NEAR(v.color[2], std::lround(std::fmin(0.5f * light.z, 1) * 255), 1);
        ++checked;
    }
    // The divided top alone has 7 x 7 = 49 grid points, so more than that means other faces were
    // checked too.
    EXPECT_GT(checked, 49);
    // Right under the lamp: (1 - (2/4)^2)^2 of its colour, straight on.
    EXPECT_NEAR(lightAt(kLamp, {0, 0, 0}, {0, 1, 0}).x, 0.5625f, 1e-5f);
    EXPECT_NEAR(lightAt(kLamp, {0, 0, 0}, {0, -1, 0}).x, 0, 1e-6f) << "a face turned away gets nothing";
    EXPECT_NEAR(lightAt(kLamp, {4, 0, 0}, {0, 1, 0}).x, 0, 1e-6f) << "nothing from the range on";
    BakedLight spot = kLamp;
    spot.spot = true;
    spot.direction = {0, -1, 0};
    // Cone limits are cosines of angles from the direction, so the wider outer cone has the
    // smaller value.
    spot.outerCos = std::cos(0.5f);
    spot.innerCos = std::cos(0.4f);
    EXPECT_NEAR(lightAt(spot, {0, 0, 0}, {0, 1, 0}).x, 0.5625f, 1e-5f) << "inside the cone";
    // 1.8 across and 2 down is about 0.73 rad off the axis, beyond 0.5. The distance of 2.69 is
    // still in range, so the cone alone makes this dark.
    EXPECT_NEAR(lightAt(spot, {1.8f, 0, 0}, {0, 1, 0}).x, 0, 1e-6f) << "outside the cone";
}
