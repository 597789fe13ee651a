#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/gl/RenderMesh.h"

namespace engine {

/// A light as merged geometry bakes it into its vertex colours.
struct BakedLight {
    Vec3 position;
    float range = 1;  ///< metres [Limit: > 0]
    Vec3 color;       ///< rgb times intensity
    bool spot = false;
    Vec3 direction;      ///< unit, for a spot
    float outerCos = 0;  ///< cosine of the cone's half-angle
    float innerCos = 0;  ///< cosine where a spot reaches full strength
    bool operator==(const BakedLight&) const = default;
};

/// Lights still geometry once, when it is merged, instead of per pixel
/// every frame: a software rasteriser pays for a light on every pixel it
/// reaches, while the house's lamps and walls hardly ever change.
///
/// The triangles from `firstIndex` on that face a light which gives them at
/// least 3% of its colour are first divided into pieces with edges of about
/// `pieceSize` metres (so a lamp's pool of light shows on a big floor; at most
/// 24 pieces an edge; two triangles that make a parallelogram are divided as
/// one grid), then every vertex from
/// `firstVertex` on gets colour times (ambient + the lights at that corner).
/// Colours saturate at the material's own colour.
void bakeLighting(std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices, std::size_t firstVertex,
                  std::size_t firstIndex, const std::vector<BakedLight>& lights, Vec3 ambient, float pieceSize = 1.25f);

/// What a light adds at a point with unit normal n: (1 - (d/range)^2)^2
/// times the cosine, times the cone's soft edge for a spot.
Vec3 lightAt(const BakedLight& light, Vec3 point, Vec3 n);

}  // namespace engine
