/*
 * Prepares primitive shapes for drawing and copies them, placed in the world, into shared vertex
 * and index buffers. The constructor splits a triangle mesh into corners with normals and 0..1
 * texture coordinates, then welds identical ones. Each corner also records which length of the
 * object stretches its texture, so appendTo can scale the coordinates for each placement without
 * rebuilding the mesh. Meshes fetched through RenderMesh::of are built on first use and shared
 * from then on.
 */
#include "engine/render/gl/RenderMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Neighbouring faces closer than this share a smooth normal on curved meshes.
const float kCosCrease = std::cos(50.0f * kPi / 180.0f);

// A vector too short to have a direction, such as the normal of a triangle without area, becomes
// straight up rather than NaN.
Vec3 normalized(Vec3 v) {
    float l = v.length();
    return l > 1e-12f ? v * (1.0f / l) : Vec3{0, 1, 0};
}

float component(Vec3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

Vec3 axisVector(int axis, float sign) {
    Vec3 v;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = sign;
    return v;
}

// Ties go to x, then y, so a face at exactly 45 degrees gets the same axis every time.
int dominantAxis(Vec3 n) {
    float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    return ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
}

}  // namespace

// An empty mesh leaves no corners, zero size and zero circumference. Otherwise this takes the
// bounds first, since texture coordinates are measured against them, then face normals, then the
// corners triangle by triangle.
RenderMesh::RenderMesh(const TriangleMesh& mesh, bool curved) {
    const auto& p = mesh.positions;
    if (p.empty()) return;
    Vec3 lo = p[0], hi = p[0];
    float radius = 0;
    for (Vec3 q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
        radius = std::max(radius, std::sqrt(q.x * q.x + q.z * q.z));
    }
    m_size = hi - lo;
    m_circumference = 2 * kPi * radius;
    // A plane has no extent along one axis; its coordinate there is 0 instead of a division by
    // zero.
    auto unit = [](float v, float low, float size) { return size > 1e-9f ? (v - low) / size : 0.0f; };

    const std::size_t triangles = mesh.indices.size() / 3;
    std::vector<Vec3> faceCross(triangles);  // area-weighted face normals
    std::vector<std::vector<std::size_t>> trianglesOf(p.size());
    for (std::size_t t = 0; t < triangles; ++t) {
        Vec3 a = p[mesh.indices[3 * t]], b = p[mesh.indices[3 * t + 1]], c = p[mesh.indices[3 * t + 2]];
        // The length of the cross product is twice the triangle's area, so summing these
        // unnormalised lets large faces weigh more in a smooth normal.
        faceCross[t] = cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) trianglesOf[mesh.indices[3 * t + k]].push_back(t);
    }

    // Corners are welded back together when they come out identical.
    using CornerKey = std::tuple<float, float, float, float, float, float, float, float, int, int>;
    std::map<CornerKey, std::uint32_t> welded;
    for (std::size_t t = 0; t < triangles; ++t) {
        Vec3 face = normalized(faceCross[t]);
        Corner corner[3];
        for (int k = 0; k < 3; ++k) {
            std::uint32_t i = mesh.indices[3 * t + k];
            Corner& c = corner[k];
            c.position = p[i];
            c.normal = face;
            if (curved) {
                Vec3 sum;
                // Compared with this triangle's own face, not with the running sum, so a vertex on
                // a cylinder's rim gets one normal for the side and another for the cap.
                for (std::size_t s : trianglesOf[i])
                    if (dot(normalized(faceCross[s]), face) > kCosCrease) sum = sum + faceCross[s];
                c.normal = normalized(sum);
            }
        }
        if (curved && std::fabs(face.y) < 0.999f) {  // flat caps of a cylinder are mapped flat
            // Wrapped around Y; u grows to the right as seen from outside.
            int poles = 0;
            for (Corner& c : corner) {
                // A point on the Y axis has no angle around it; u = -1 marks it until its
                // neighbours' values are known.
                bool pole = c.position.x * c.position.x + c.position.z * c.position.z < 1e-12f;
                float angle = std::atan2(c.position.z, c.position.x);
                c.u = pole ? -1 : (angle < 0 ? angle + 2 * kPi : angle) / (2 * kPi);
                c.v = unit(c.position.y, lo.y, m_size.y);
                c.uSpan = SpanAround;
                c.vSpan = SpanY;
                poles += pole;
            }
            float most = 0;
            for (Corner& c : corner) most = std::max(most, c.u);
            // With 16 facets the last one has u 0.9375 and 0: the 0 becomes 1, so the texture runs
            // on across one facet instead of backwards over the whole picture. Poles are skipped
            // by their negative u.
            for (Corner& c : corner)
                if (c.u >= 0 && most - c.u > 0.5f) c.u += 1;  // the triangle crosses the seam
            // The tip takes the middle of the other two corners, 0.25 and 0.3125 giving 0.28125.
            // This must follow the seam step, or 0.9375 and 0 would average to the far side.
            if (poles == 1) {
                float sum = 0;
                for (Corner& c : corner) sum += c.u >= 0 ? c.u : 0;
                for (Corner& c : corner)
                    if (c.u < 0) c.u = sum / 2;
            }
        } else {
            // Flat: project along the face's main axis, v up (+Z on tops and bottoms).
            int axis = dominantAxis(face);
            float sign = component(face, axis) < 0 ? -1.0f : 1.0f;
            int upAxis = axis == 1 ? 2 : 1;
            // For a face toward +Z, +Z cross +Y is -X, so u grows toward -X; the opposite face
            // gets +X. That keeps pictures unmirrored on both.
            Vec3 right = cross(axisVector(axis, sign), axisVector(upAxis, 1));
            int rightAxis = dominantAxis(right);
            float rightSign = component(right, rightAxis);
            for (Corner& c : corner) {
                float along = component(c.position, rightAxis) * rightSign;
                // Along a negated axis the smallest value is -hi: with x from -0.5 to 0.5 and
                // right = -X, the corner at x = 0.5 has along = low = -0.5 and so u = 0.
                float low = rightSign > 0 ? component(lo, rightAxis) : -component(hi, rightAxis);
                c.u = unit(along, low, component(m_size, rightAxis));
                c.v = unit(component(c.position, upAxis), component(lo, upAxis), component(m_size, upAxis));
                // SpanX, SpanY and SpanZ are 0, 1 and 2, the same as the axis numbers; the cast
                // relies on that order.
                c.uSpan = static_cast<Span>(rightAxis);
                c.vSpan = static_cast<Span>(upAxis);
            }
        }
        for (Corner& c : corner) {
            CornerKey key{c.position.x, c.position.y, c.position.z, c.normal.x, c.normal.y, c.normal.z, c.u, c.v,
                          c.uSpan, c.vSpan};
            // Matching is exact, with no tolerance. Corners that differ in normal, u, v or span
            // stay separate, which keeps hard edges and texture seams.
            auto [it, added] = welded.try_emplace(key, static_cast<std::uint32_t>(m_corners.size()));
            if (added) m_corners.push_back(c);
            m_indices.push_back(it->second);
        }
    }
}

// The lock is held during the build, so two threads cannot build the same shape twice. Entries are
// never removed, and each mesh has its own allocation, so returned pointers stay valid as the map
// grows.
const RenderMesh* RenderMesh::of(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<RenderMesh>, std::less<>> built;
    std::lock_guard lock(mutex);
    if (auto it = built.find(name); it != built.end()) return it->second.get();
    // Round shapes are drawn with fewer facets than physics uses: smooth
    // normals hide the difference, and a software rasteriser feels every triangle.
    TriangleMesh round;
    if (name == "sphere") round = sphereMesh(8, 16);
    else if (name == "cylinder") round = cylinderMesh(16);
    else if (name == "capsule") round = capsuleMesh(0.5f, 2, 3, 16);
    const bool curved = !round.positions.empty();
    const TriangleMesh* mesh = curved ? &round : primitiveMesh(name);
    // Returns before touching the map, so unknown names leave no null entry.
    if (!mesh) return nullptr;
    auto& slot = built[std::string(name)];
    slot = std::make_unique<RenderMesh>(*mesh, curved);
    return slot.get();
}

// The results are in Span order. Whole numbers make the texture meet itself at the seam. Around Y
// the x and z scales are averaged: a ring of radius 0.5 is 3.14 round, and scale 2 in both makes
// 6.28, so 6 repeats.
std::array<float, 4> RenderMesh::repeats(Vec3 scale) const {
    auto count = [](float metres) { return std::max(1.0f, std::round(metres)); };
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    return {count(m_size.x * s.x), count(m_size.y * s.y), count(m_size.z * s.z),
            count(m_circumference * 0.5f * (s.x + s.z))};
}

void RenderMesh::appendTo(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices,
                          const ObjectTransform& placement, Color color, float offsetU, float offsetV) const {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    const std::uint8_t rgba[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    const std::array<float, 4> rep = repeats(placement.scale);
    // Normals go through the inverse scale; a flat (zero) axis keeps its normal.
    auto safe = [](float s) { return std::fabs(s) < 1e-6f ? (s < 0 ? -1e-6f : 1e-6f) : s; };
    // Scale (2, 1, 1) turns a normal (0.7, 0.7, 0) into (0.35, 0.7, 0) before normalising:
    // stretching a slope along x makes it flatter, so its normal must tip toward y.
    const Vec3 inv{1 / safe(placement.scale.x), 1 / safe(placement.scale.y), 1 / safe(placement.scale.z)};

    // Mesh indices count from 0; adding this points them at the corners appended here, behind what
    // the buffer already held.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + m_corners.size());
    for (const Corner& c : m_corners) {
        MeshVertex v;
        Vec3 w = placement.apply(c.position);
        Vec3 n = normalized(placement.rotation.rotate(normalized({c.normal.x * inv.x, c.normal.y * inv.y, c.normal.z * inv.z})));
        v.position[0] = w.x, v.position[1] = w.y, v.position[2] = w.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        // The offset is added after the repeats, so 1 shifts by one whole picture whatever the
        // object's size.
        v.uv[0] = c.u * rep[c.uSpan] + offsetU;
        v.uv[1] = c.v * rep[c.vSpan] + offsetV;
        std::memcpy(v.color, rgba, 4);
        vertices.push_back(v);
    }
    // Mirroring reverses the winding, which would turn faces inside out; swapping the last two
    // corners of each triangle restores it.
    const bool flip = placement.mirrors();
    indices.reserve(indices.size() + m_indices.size());
    for (std::size_t t = 0; t < m_indices.size(); t += 3) {
        indices.push_back(base + m_indices[t]);
        indices.push_back(base + m_indices[t + (flip ? 2 : 1)]);
        indices.push_back(base + m_indices[t + (flip ? 1 : 2)]);
    }
}

}  // namespace engine
