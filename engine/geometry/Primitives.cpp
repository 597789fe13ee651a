/*
 * Builds indexed triangle meshes for the named primitives and turns colliders into world-space
 * triangles. Round solids come from one lathe that sweeps a profile about Y; the box, plane and
 * stairs are assembled from quads and triangles. primitiveMesh keeps each mesh it has built, and
 * appendColliderTriangles takes boxes, spheres and named meshes from that store and maps them
 * through an ObjectTransform, while capsules are built to size. Outward winding holds throughout,
 * so a mapping that mirrors must also swap it.
 */
#include "engine/geometry/Primitives.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

std::uint32_t addVertex(TriangleMesh& m, Vec3 p) {
    m.positions.push_back(p);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void addTriangle(TriangleMesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The quad o, o+u, o+u+v, o+v, facing cross(u, v).
void addQuad(TriangleMesh& m, Vec3 o, Vec3 u, Vec3 v) {
    std::uint32_t a = addVertex(m, o), b = addVertex(m, o + u), c = addVertex(m, o + u + v), d = addVertex(m, o + v);
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

// A solid of revolution about Y. The profile runs from top to bottom as
// (radius, y) pairs; a zero radius is a pole.
struct ProfilePoint {
    float radius, y;
};

// Puts down one ring of vertices per profile point, or a single vertex for a pole, then joins
// neighbouring rings. Faces point outward only while the profile runs downward. Pole, ring, ring,
// pole with 24 segments gives 1 + 24 + 24 + 1 = 50 vertices and 24 + 48 + 24 = 96 triangles.
TriangleMesh lathe(const std::vector<ProfilePoint>& profile, int segments) {
    TriangleMesh m;
    std::vector<std::uint32_t> first;  // first vertex of each profile point
    for (const ProfilePoint& p : profile) {
        first.push_back(static_cast<std::uint32_t>(m.positions.size()));
        // The test is for an exact zero, so callers end a profile with a literal 0: the float sine
        // of kPi is not quite zero and would give a ring of tiny radius.
        if (p.radius == 0) {
            addVertex(m, {0, p.y, 0});
            continue;
        }
        for (int k = 0; k < segments; ++k) {
            float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
            addVertex(m, {p.radius * std::cos(a), p.y, p.radius * std::sin(a)});
        }
    }
    auto at = [&](std::size_t i, int k) {
        return profile[i].radius == 0 ? first[i] : first[i] + static_cast<std::uint32_t>(k % segments);
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        bool upPole = profile[i].radius == 0, lowPole = profile[i + 1].radius == 0;
        for (int k = 0; k < segments; ++k) {
            std::uint32_t up0 = at(i, k), up1 = at(i, k + 1), low0 = at(i + 1, k), low1 = at(i + 1, k + 1);
            // Beside a pole the two vertices on that side are the same one, so the triangle using
            // both would have no area and is left out.
            if (!upPole) addTriangle(m, low0, up0, up1);
            if (!lowPole) addTriangle(m, low0, up1, low1);
        }
    }
    return m;
}

std::optional<int> stairSteps(std::string_view name) {
    if (name == "stairs") return kDefaultStairSteps;
    constexpr std::string_view prefix = "stairs:";
    if (!name.starts_with(prefix)) return std::nullopt;
    std::string_view digits = name.substr(prefix.size());
    int n = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest of the name must be a number in range: "stairs:12" gives 12, while "stairs:",
    // "stairs:12x" and "stairs:1025" give nullopt.
    if (ec != std::errc() || p != digits.data() + digits.size() || n < 1 || n > 1024) return std::nullopt;
    return n;
}

// Appends mesh through map; a mirroring map would turn the faces inside out.
template <class Map>
void appendMapped(TriangleMesh& out, const TriangleMesh& mesh, Map map, bool mirrored) {
    auto base = static_cast<std::uint32_t>(out.positions.size());
    for (Vec3 p : mesh.positions) out.positions.push_back(map(p));
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (mirrored) std::swap(b, c);
        out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
    }
}

}  // namespace

void TriangleMesh::append(const TriangleMesh& other) {
    appendMapped(*this, other, [](Vec3 p) { return p; }, false);
}

TriangleMesh boxMesh() {
    TriangleMesh m;
    const float h = 0.5f;
    addQuad(m, {h, -h, -h}, {0, 1, 0}, {0, 0, 1});    // +X
    addQuad(m, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0});   // -X
    addQuad(m, {-h, h, -h}, {0, 0, 1}, {1, 0, 0});    // +Y
    addQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1});   // -Y
    addQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 1, 0});    // +Z
    addQuad(m, {-h, -h, -h}, {0, 1, 0}, {1, 0, 0});   // -Z
    return m;
}

TriangleMesh planeMesh(int divisions) {
    int d = std::clamp(divisions, 1, 1000);
    TriangleMesh m;
    auto coord = [d](int i) { return -5.0f + 10.0f * static_cast<float>(i) / static_cast<float>(d); };
    for (int i = 0; i <= d; ++i)
        for (int j = 0; j <= d; ++j) addVertex(m, {coord(i), 0, coord(j)});
    // Rows are d + 1 vertices long: with 10 divisions, vertex (1, 0) has index 11 and the mesh has
    // 121 vertices.
    auto at = [d](int i, int j) { return static_cast<std::uint32_t>(i * (d + 1) + j); };
    for (int i = 0; i < d; ++i)
        for (int j = 0; j < d; ++j) {
            addTriangle(m, at(i, j), at(i, j + 1), at(i + 1, j + 1));
            addTriangle(m, at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    return m;
}

TriangleMesh stairsMesh(int steps) {
    const int n = std::clamp(steps, 1, 1024);
    const float t = 1.0f / static_cast<float>(n);
    // One function serves both axes because rise and run are equal. With 4 steps t is 0.25, and
    // step 1 starts at z = -0.25, with its base at y = -0.25 and its top at 0.
    auto level = [t](int i) { return -0.5f + static_cast<float>(i) * t; };  // z of step i's front, y of its base
    TriangleMesh m;
    for (int i = 0; i < n; ++i) {
        float z = level(i), top = level(i + 1);
        addQuad(m, {-0.5f, top, z}, {0, 0, t}, {1, 0, 0});         // tread
        addQuad(m, {-0.5f, level(i), z}, {0, t, 0}, {1, 0, 0});    // riser
        addQuad(m, {-0.5f, -0.5f, z}, {1, 0, 0}, {0, 0, t});       // bottom strip
    }
    addQuad(m, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0});  // back

    // Each side is a column per step. A column also takes the previous
    // step's top corner on its front edge, so no vertex sits on another
    // face's edge and the solid is closed edge to edge.
    for (float x : {0.5f, -0.5f}) {
        for (int i = 0; i < n; ++i) {
            float z0 = level(i), z1 = level(i + 1), top = level(i + 1);
            std::uint32_t bl = addVertex(m, {x, -0.5f, z0}), br = addVertex(m, {x, -0.5f, z1});
            std::uint32_t tr = addVertex(m, {x, top, z1}), tl = addVertex(m, {x, top, z0});
            std::vector<std::uint32_t> ring{bl};  // front edge, bottom to top
            if (i > 0) ring.push_back(addVertex(m, {x, level(i), z0}));
            ring.push_back(tl);
            ring.push_back(tr);
            // The fan starts at br because the front edge lies opposite it; from bl, the points
            // along that edge would make a triangle with no area. Step 0 gives two triangles,
            // later steps three.
            for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
                if (x > 0) addTriangle(m, br, ring[k], ring[k + 1]);
                else addTriangle(m, br, ring[k + 1], ring[k]);
            }
        }
    }
    return m;
}

TriangleMesh cylinderMesh(int segments) {
    return lathe({{0, 1}, {0.5f, 1}, {0.5f, -1}, {0, -1}}, std::max(segments, 3));
}

TriangleMesh sphereMesh(int rings, int segments) {
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile{{0, 0.5f}};
    for (int j = 1; j < rings; ++j) {
        float a = kPi * static_cast<float>(j) / static_cast<float>(rings);
        profile.push_back({0.5f * std::sin(a), 0.5f * std::cos(a)});
    }
    profile.push_back({0, -0.5f});
    return lathe(profile, std::max(segments, 3));
}

TriangleMesh capsuleMesh(float radius, float height, int rings, int segments) {
    rings = std::max(rings, 1);
    radius = std::max(radius, 0.0f);
    // Raising the height to the diameter keeps `straight` from going negative. The defaults give
    // half = 1 and straight = 0.5.
    float half = std::max(height, 2 * radius) * 0.5f;
    float straight = half - radius;  // half the length of the cylindrical middle
    auto capAngle = [rings](int j) { return 0.5f * kPi * static_cast<float>(j) / static_cast<float>(rings); };
    std::vector<ProfilePoint> profile{{0, half}};
    for (int j = 1; j <= rings; ++j)
        profile.push_back({radius * std::sin(capAngle(j)), straight + radius * std::cos(capAngle(j))});
    // Without a straight part both caps share one rim; a second ring there would add a band of no
    // height.
    if (straight > 0) profile.push_back({radius, -straight});
    for (int j = 1; j < rings; ++j)
        profile.push_back({radius * std::cos(capAngle(j)), -straight - radius * std::sin(capAngle(j))});
    profile.push_back({0, -half});
    return lathe(profile, std::max(segments, 3));
}

const TriangleMesh* primitiveMesh(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<TriangleMesh>, std::less<>> built;
    // Held across lookup, build and insert, so two threads asking for the same name cannot build
    // it twice. The returned pointer outlives the lock because entries are never erased or
    // replaced.
    std::lock_guard lock(mutex);
    if (auto it = built.find(name); it != built.end()) return it->second.get();
    TriangleMesh mesh;
    if (name == "box") mesh = boxMesh();
    else if (name == "plane") mesh = planeMesh();
    else if (name == "cylinder") mesh = cylinderMesh();
    else if (name == "sphere") mesh = sphereMesh();
    else if (name == "capsule") mesh = capsuleMesh();
    else if (auto steps = stairSteps(name)) mesh = stairsMesh(*steps);
    else return nullptr;
    auto& slot = built[std::string(name)];
    slot = std::make_unique<TriangleMesh>(std::move(mesh));
    return slot.get();
}

ObjectTransform::ObjectTransform(const Object& o) : origin(o.position()), scale{1, 1, 1}, rotation(o.rotation()) {
    // Signs multiply too: a child at x scale -1 under a parent at -1 comes out at +1, so the two
    // flips cancel.
    for (const Object* p = &o; p; p = p->parent())
        scale = {scale.x * p->localScale().x, scale.y * p->localScale().y, scale.z * p->localScale().z};
    ex = rotation.rotate({scale.x, 0, 0});
    ey = rotation.rotate({0, scale.y, 0});
    ez = rotation.rotate({0, 0, scale.z});
}

bool appendColliderTriangles(const Collider& collider, TriangleMesh& out) {
    ObjectTransform world(collider.object());
    const ColliderShape shape = collider.shape();
    const Vec3 c = collider.center();
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 s = shape.size;
            // A negative box size mirrors just as a negative object scale does, and two mirrorings
            // cancel, so the winding is swapped only when exactly one of them applies.
            bool flip = world.mirrors() != (s.x * s.y * s.z < 0);
            appendMapped(out, *primitiveMesh("box"),
                         [&](Vec3 p) { return world.apply({c.x + p.x * s.x, c.y + p.y * s.y, c.z + p.z * s.z}); },
                         flip);
            return true;
        }
        case ColliderShape::Kind::Mesh: {
            const TriangleMesh* m = primitiveMesh(shape.mesh);
            if (!m) return false;
            appendMapped(out, *m, [&](Vec3 p) { return world.apply(c + p); }, world.mirrors());
            return true;
        }
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule:
            break;
    }
    // Round shapes stay round: only their size follows the scale.
    Vec3 scale{std::fabs(world.scale.x), std::fabs(world.scale.y), std::fabs(world.scale.z)};
    // The centre takes the full signed transform, while the sizes use absolute scales, so these
    // shapes never need their winding swapped.
    Vec3 at = world.apply(c);
    if (shape.kind == ColliderShape::Kind::Sphere) {
        // The stored sphere has radius 0.5, so it is multiplied by the diameter: radius 0.5 under
        // scale (1, 3, 1) gives d = 3, a radius of 1.5.
        float d = 2 * shape.radius * std::max({scale.x, scale.y, scale.z});
        appendMapped(out, *primitiveMesh("sphere"), [&](Vec3 p) { return at + p * d; }, false);
    } else {
        // Built to size, as stretching a stored capsule would squash its round caps. With radius
        // 0.5, height 2 and scale (3, 1, 1) the radius is 1.5 and capsuleMesh raises the height to
        // 3.
        TriangleMesh m = capsuleMesh(shape.radius * std::max(scale.x, scale.z), shape.height * scale.y);
        appendMapped(out, m, [&](Vec3 p) { return at + world.rotation.rotate(p); }, false);
    }
    return true;
}

}  // namespace engine
