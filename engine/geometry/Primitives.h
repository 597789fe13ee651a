#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Object;

/// An indexed triangle list in metres. Triangles wind so that
/// cross(b - a, c - a) points out of the solid (for the plane: up).
struct TriangleMesh {
    std::vector<Vec3> positions;
    std::vector<std::uint32_t> indices;  ///< three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    void append(const TriangleMesh& other);
};

// The engine's primitives. All but the plane are closed solids.

/// Unit cube centred on the origin.
TriangleMesh boxMesh();
/// 10 x 10 m square in XZ at y = 0, centred, facing +Y, split into
/// `divisions` x `divisions` quads [Limit: 1..1000].
TriangleMesh planeMesh(int divisions = 10);
/// A solid flight of `steps` equal steps [Limit: 1..1024] filling the unit
/// cube's bounds: the lowest step at -Z, the top flush with y = 0.5 at +Z.
TriangleMesh stairsMesh(int steps);
/// Radius 0.5, height 2 along Y, centred; `segments` around [Limit: >= 3].
TriangleMesh cylinderMesh(int segments = 24);
/// Radius 0.5, centred; `rings` from pole to pole [Limit: >= 2], `segments` around [Limit: >= 3].
TriangleMesh sphereMesh(int rings = 12, int segments = 24);
/// Capsule along Y, centred: `height` end to end, clamped to at least 2 * radius.
/// `rings` per end cap [Limit: >= 1], `segments` around [Limit: >= 3].
TriangleMesh capsuleMesh(float radius = 0.5f, float height = 2, int rings = 6, int segments = 24);

/// Steps of the "stairs" primitive: 3 m floor to floor gives 0.19 m risers.
inline constexpr int kDefaultStairSteps = 16;

/// A named primitive: "box", "plane", "stairs" (kDefaultStairSteps),
/// "stairs:N" (N steps, 1..1024), "cylinder", "sphere", "capsule".
/// Built once and kept; nullptr for any other name (a mesh file).
const TriangleMesh* primitiveMesh(std::string_view name);

/// An object's local space as placed in the world: its position and
/// rotation, scaled by the local scales of it and all its parents (so
/// children grow with a scaled parent). The skew a rotated child of an
/// unevenly scaled parent would get is left out.
struct ObjectTransform {
    explicit ObjectTransform(const Object& object);
    Vec3 apply(Vec3 local) const { return origin + ex * local.x + ey * local.y + ez * local.z; }
    /// A negative scale turns faces inside out unless their winding is swapped.
    bool mirrors() const { return dot(cross(ex, ey), ez) < 0; }

    Vec3 origin, ex, ey, ez;  ///< world position and scaled axes
    Vec3 scale;               ///< signed product of the chain's local scales
    Quat rotation;
};

/// Appends the collider's shape() in world space, through its object's
/// ObjectTransform. Spheres and capsules are faceted and scaled by the
/// largest axis of that scale, as physics treats them. False, with nothing
/// appended, for a mesh collider whose mesh is not a primitive.
bool appendColliderTriangles(const Collider& collider, TriangleMesh& out);

}  // namespace engine
