// Render meshes of the primitives: normals, winding and texture coordinates.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/gl/RenderMesh.h"

using namespace engine;

namespace {

// Checks the corner and index lists that RenderMesh::of returns for named primitives, both in the
// mesh's own space and after appendTo has placed them through an object's transform. Three
// consecutive indices make a triangle, and the cross product of its edges is held against the
// stored normals to prove the winding. The texture tests work from the u and v of the corners,
// multiplied where scale matters by the counts from repeats(). Only the placement test builds a
// Runtime, since it needs real objects with a parent.
const char* const kPrimitives[] = {"box", "plane", "stairs", "cylinder", "sphere", "capsule"};

Vec3 at(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

TEST(RenderMesh, CornersWindWithTheirNormalsAndCurvesAreSmooth) {
    for (const char* name : kPrimitives) {
        const RenderMesh* m = RenderMesh::of(name);
        ASSERT_NE(m, nullptr) << name;
        const auto& c = m->corners();
        const auto& idx = m->indices();
        bool curved = std::string(name) == "sphere" || std::string(name) == "capsule" || std::string(name) == "cylinder";
        // The shape physics uses: the same triangles, or for round ones the same bounds with fewer facets.
        const TriangleMesh& solid = *primitiveMesh(name);
        if (!curved) {
            EXPECT_EQ(m->triangleCount(), solid.triangleCount()) << name;
        }
        // The bounds start inside out, so the first corner replaces both ends.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo, slo = lo, shi = hi;
        for (const auto& k : c) {
            lo = {std::min(lo.x, k.position.x), std::min(lo.y, k.position.y), std::min(lo.z, k.position.z)};
            hi = {std::max(hi.x, k.position.x), std::max(hi.y, k.position.y), std::max(hi.z, k.position.z)};
        }
        for (Vec3 p : solid.positions) {
            slo = {std::min(slo.x, p.x), std::min(slo.y, p.y), std::min(slo.z, p.z)};
            shi = {std::max(shi.x, p.x), std::max(shi.y, p.y), std::max(shi.z, p.z)};
        }
        // Both distances are summed, so the two opposite ends of the bounds share one tolerance of
        // 0.02.
        EXPECT_NEAR(distance(lo, slo) + distance(hi, shi), 0, 0.02) << name << " has the size physics gives it";
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = c[idx[t]].position, b = c[idx[t + 1]].position, d = c[idx[t + 2]].position;
            // Left unnormalised because only the sign of the dot product matters. A triangle
            // without area gives 0 and fails the strict comparison below.
            Vec3 face = cross(b - a, d - a);
            for (int k = 0; k < 3; ++k) {
                const RenderMesh::Corner& corner = c[idx[t + k]];
                ASSERT_NEAR(corner.normal.length(), 1, 1e-4) << name;
                ASSERT_GT(dot(face, corner.normal), 0) << name << " triangle " << t / 3 << " winds against its normal";
            }
        }
        for (const RenderMesh::Corner& corner : c) {
            if (std::string(name) == "sphere") {
                // On a sphere of radius 0.5, position * 2 has length 1, so this is the cosine
                // between the normal and the ray from the centre; 0.99 allows about 8 degrees.
                EXPECT_GT(dot(corner.normal, corner.position * 2), 0.99f) << "a sphere is smooth";
            }
            if (!curved) {
                float ax = std::fabs(corner.normal.x), ay = std::fabs(corner.normal.y), az = std::fabs(corner.normal.z);
                // With unit length already checked, a largest component of 1 means the normal lies
                // along an axis.
                EXPECT_NEAR(std::max({ax, ay, az}), 1, 1e-5) << name << " keeps its flat faces flat";
            }
        }
    }
}

TEST(RenderMesh, PlacedFacesStayOutwardUnderMirroringScales) {
    Runtime rt{SettingsStore::inMemory()};
    // Three of these have a negative product (-1, -3 and -1), which turns triangles inside out
    // unless the winding is swapped. The last one flattens the shape in y.
    const Vec3 scales[] = {{1, 1, 1}, {-1, 1, 1}, {2, -3, 0.5f}, {-1, -1, -1}, {1, 0, 1}};
    for (const char* name : {"box", "sphere", "cylinder", "stairs"}) {
        for (Vec3 s : scales) {
            // Flattened to nothing, a curved mesh's rim has no outward side left.
            if (s.y == 0 && std::string(name) != "box" && std::string(name) != "stairs") continue;
            Object* parent = rt.world().createObject("Parent");
            // The uneven parent scale and the rotation matter: normals do not transform like
            // positions under them.
            parent->setLocalScale({1, 2, 1});
            parent->setEulerAngles({10, 40, 5});
            Object* o = rt.world().createObject("Shape", parent);
            o->setLocalPosition({1, 2, 3});
            o->setLocalScale(s);
            std::vector<MeshVertex> v;
            std::vector<std::uint32_t> i;
            ObjectTransform placed(*o);
            RenderMesh::of(name)->appendTo(v, i, placed, {1, 1, 1, 1}, 0, 0);
            ASSERT_EQ(v.size(), RenderMesh::of(name)->corners().size());
            int against = 0;
            for (std::size_t t = 0; t < i.size(); t += 3) {
                Vec3 a = at(v[i[t]].position), b = at(v[i[t + 1]].position), c = at(v[i[t + 2]].position);
                Vec3 face = cross(b - a, c - a);
                if (face.length() < 1e-9f) continue;  // flattened by the zero scale
                // The comparison adds 0 or 1, and a normal exactly edge-on counts as against.
                against += dot(face, at(v[i[t]].normal)) <= 0;
            }
            EXPECT_EQ(against, 0) << name << " scaled " << s.x << " " << s.y << " " << s.z;
        }
    }
}

TEST(RenderMesh, TexturesRepeatAboutOncePerMetreOnEachFace) {
    struct Case {
        Vec3 scale;
        Vec3 faceNormal;
        float uRepeats, vRepeats;
    } cases[] = {
        {{4, 3, 0.4f}, {0, 0, -1}, 4, 3},  // the wall's broad side
        {{4, 3, 0.4f}, {1, 0, 0}, 1, 3},   // its end: 40 cm across shows the picture once
        {{4, 3, 0.4f}, {0, 1, 0}, 4, 1},   // its top
        {{0.3f, 0.3f, 0.3f}, {0, 0, 1}, 1, 1},
        {{2.6f, 1, 1}, {0, 0, 1}, 3, 1},   // whole repeats only
    };
    const RenderMesh& box = *RenderMesh::of("box");
    for (const Case& c : cases) {
        // One count per span; each corner names the spans its u and v run along. For scale 4, 3,
        // 0.4 the end face shows 0.4 m as one whole repeat, and 2.6 m becomes three.
        auto rep = box.repeats(c.scale);
        // If no corner matched the face, the minimums would stay at 1e9 and the checks would fail
        // rather than pass unnoticed.
        float uMax = 0, vMax = 0, uMin = 1e9f, vMin = 1e9f;
        for (const RenderMesh::Corner& k : box.corners()) {
            if (dot(k.normal, c.faceNormal) < 0.99f) continue;
            uMin = std::min(uMin, k.u * rep[k.uSpan]);
            uMax = std::max(uMax, k.u * rep[k.uSpan]);
            vMin = std::min(vMin, k.v * rep[k.vSpan]);
            vMax = std::max(vMax, k.v * rep[k.vSpan]);
        }
        std::string what = "face " + std::to_string(c.faceNormal.x) + " " + std::to_string(c.faceNormal.y) + " " +
                           std::to_string(c.faceNormal.z) + " of scale x " + std::to_string(c.scale.x);
        EXPECT_FLOAT_EQ(uMin, 0) << what;
        EXPECT_FLOAT_EQ(vMin, 0) << what;
        EXPECT_FLOAT_EQ(uMax, c.uRepeats) << what;
        EXPECT_FLOAT_EQ(vMax, c.vRepeats) << what;
    }
}

TEST(RenderMesh, BoxFacesReadUprightAndUnmirroredFromOutside) {
    const RenderMesh& box = *RenderMesh::of("box");
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // As seen from outside, looking at the face: up is +Y, or +Z on tops and bottoms.
        Vec3 up = n.y != 0 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
        // The operand order decides what counts as mirrored. For the +Z face, (0, 0, 1) x (0, 1,
        // 0) is (-1, 0, 0), so u has to grow towards -X there.
        Vec3 right = cross(n, up);
        for (const RenderMesh::Corner& a : box.corners())
            for (const RenderMesh::Corner& b : box.corners()) {
                if (dot(a.normal, n) < 0.99f || dot(b.normal, n) < 0.99f) continue;
                // The box is one unit wide and shows the picture once, so a difference in u or v
                // equals the distance along that direction.
                float du = b.u - a.u, dv = b.v - a.v;
                EXPECT_NEAR(du, dot(b.position - a.position, right), 1e-5) << "u runs right on face " << n.x << n.y << n.z;
                EXPECT_NEAR(dv, dot(b.position - a.position, up), 1e-5) << "v runs up on face " << n.x << n.y << n.z;
            }
    }
}

TEST(RenderMesh, RoundMeshesWrapWithoutASeamAcrossATriangle) {
    for (const char* name : {"cylinder", "sphere", "capsule"}) {
        const RenderMesh& m = *RenderMesh::of(name);
        const auto& c = m.corners();
        const auto& idx = m.indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            // The first corner's span decides for the whole triangle.
            if (c[idx[t]].uSpan != RenderMesh::SpanAround) continue;  // a flat cap
            float lo = std::min({c[idx[t]].u, c[idx[t + 1]].u, c[idx[t + 2]].u});
            float hi = std::max({c[idx[t]].u, c[idx[t + 1]].u, c[idx[t + 2]].u});
            // A triangle joining u 0.95 to u 0 would squeeze nearly the whole picture backwards
            // into one facet, so corners on the seam need a copy for each end.
            ASSERT_LT(hi - lo, 0.25f) << name << " triangle " << t / 3 << " spans the texture's seam";
        }
    }
}
