#pragma once
// Inside the navigation layer only: turning geometry into tile-cache layers,
// and keeping those layers in a cache file.
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry/Primitives.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

/// The one polygon flag: walkable ground. Queries only walk flagged polygons.
inline constexpr unsigned short kNavFlagWalk = 1;

/// Layers are a few kilobytes and the cache is a local file, so they are
/// stored as they are.
struct NavCopyCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

/// Flags every walkable polygon of a rebuilt tile, so queries can use it.
struct NavPolyFlagger final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

/// The tiles one build made, as stored in the cache file.
struct NavTileSet {
    float origin[3] = {0, 0, 0};  // world corner of tile (0, 0)
    int tilesX = 0, tilesZ = 0;
    std::vector<std::vector<unsigned char>> layers;  // one tile-cache layer each
};

/// The static geometry of a scene, one part per collider. A solid part is a
/// closed shape that every vertical line crosses once at most (boxes,
/// stairs, round shapes), so it is filled from its bottom to its top;
/// otherwise a big solid would hold walkable ground inside it.
struct NavGeometry {
    struct Part {
        std::uint32_t firstTriangle = 0, triangleCount = 0;
        bool solid = true;
    };
    TriangleMesh mesh;
    std::vector<Part> parts;
};

/// Grid sizes in cells, derived once so the build and the tile cache agree.
struct NavCells {
    int walkableHeight, walkableClimb, walkableRadius, borderSize;
};

/// Settings clamped to their documented limits.
NavMeshSettings clampedSettings(const NavMeshSettings& s);
NavCells navCells(const NavMeshSettings& s);

/// Rasterises the geometry tile by tile into tile-cache layers. Empty layers
/// when nothing is walkable; `problem` says why when the input cannot be built.
NavTileSet buildNavTiles(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& problem);

/// FNV-1a over the geometry and its parts, the settings and the library's data versions.
std::uint64_t navInputHash(const NavGeometry& geometry, const NavMeshSettings& settings);

/// Writes through a temporary file renamed into place, so a reader never
/// sees half a file. False with a reason on failure.
bool writeNavCache(const std::filesystem::path& file, std::uint64_t hash, const NavTileSet& tiles, std::string& why);
/// The tiles in file, or nullopt with a reason when it is missing, damaged
/// or made for other input.
std::optional<NavTileSet> readNavCache(const std::filesystem::path& file, std::uint64_t hash,
                                       const NavMeshSettings& settings, std::string& why);

}  // namespace engine
