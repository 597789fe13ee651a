#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/geometry/Primitives.h"

namespace engine {

/// One vertex as the GPU reads it: world position and normal, texture
/// coordinates and the material colour (so differently coloured objects
/// share a draw).
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

/// A primitive prepared for drawing: flat faces keep their own corners,
/// curved surfaces are smooth, and every corner has texture coordinates.
///
/// Textures repeat a whole number of times across each face, about once per
/// metre of the placed object and at least once: a 4 x 3 m wall shows its
/// wallpaper 4 x 3 times, a 40 cm box shows the whole picture once. Faces
/// of boxes, stairs and planes are mapped flat, upright and unmirrored as
/// seen from outside (tops and bottoms with +Z up); round primitives wrap
/// the texture once around Y and once from bottom to top.
class RenderMesh {
public:
    /// Which length of the placed object sets a texture direction's repeats.
    enum Span : std::uint8_t { SpanX, SpanY, SpanZ, SpanAround };

    struct Corner {
        Vec3 position, normal;  ///< local
        float u, v;             ///< 0..1 across the face
        Span uSpan, vSpan;
    };

    /// `curved` smooths normals across edges of less than 50 degrees and wraps textures around Y.
    RenderMesh(const TriangleMesh& mesh, bool curved);

    /// The render mesh of a primitive name (as primitiveMesh takes them);
    /// nullptr for any other name. Built once and kept. Spheres, cylinders
    /// and capsules have the same shape as physics' but fewer facets.
    static const RenderMesh* of(std::string_view name);

    const std::vector<Corner>& corners() const { return m_corners; }
    const std::vector<std::uint32_t>& indices() const { return m_indices; }
    std::size_t triangleCount() const { return m_indices.size() / 3; }

    /// Repeats of the texture along each Span for an object of this scale.
    std::array<float, 4> repeats(Vec3 scale) const;

    /// Appends the mesh placed by `placement` (a mirroring scale keeps the
    /// faces outward), coloured and with the texture shifted by (offsetU, offsetV).
    void appendTo(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, const ObjectTransform& placement,
                  Color color, float offsetU, float offsetV) const;

private:
    std::vector<Corner> m_corners;
    std::vector<std::uint32_t> m_indices;
    Vec3 m_size;                  // local bounding box
    float m_circumference = 0;    // local, of the widest ring about Y
};

}  // namespace engine
