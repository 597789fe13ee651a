/*
 * Turns triangles into the tile layers a Detour tile cache loads, and keeps them in a checksummed
 * file so they need not be built again. The build sorts geometry parts into square tiles,
 * voxelises each tile with Recast, filters and erodes the walkable area, and packs the resulting
 * layers uncompressed. A hash over the geometry and the settings ties a cache file to its input:
 * it is stored on writing and must match on reading. Building, hashing and reading each pass the
 * settings through the same clamping, so they agree on the values in effect.
 */
#include "engine/nav/NavMeshBuild.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>

namespace engine {

// NavCopyCompressor / NavPolyFlagger -------------------------------------------------

dtStatus NavCopyCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                     const int maxCompressedSize, int* compressedSize) {
    // Output is exactly as long as input. readNavCache relies on that when it works out how large
    // a layer must be, so a compressor that really shrinks data would need a different check
    // there.
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus NavCopyCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                       unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void NavPolyFlagger::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    // Detour's standard query filter passes over polygons without a matching flag, so a flag of 0
    // takes a polygon out of path searches that use it.
    for (int i = 0; i < params->polyCount; ++i)
        polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kNavFlagWalk : 0;
}

// Settings ----------------------------------------------------------------------------

NavMeshSettings clampedSettings(const NavMeshSettings& in) {
    NavMeshSettings s = in;
    // A lower bound above zero keeps the divisions by cell size and cell height in navCells
    // finite.
    s.cellSize = std::clamp(s.cellSize, 0.02f, 1.0f);
    s.cellHeight = std::clamp(s.cellHeight, 0.01f, 1.0f);
    s.agentRadius = std::max(s.agentRadius, 0.0f);
    // At least one cell of height, so walkableHeight comes out as 1 or more.
    s.agentHeight = std::max(s.agentHeight, s.cellHeight);
    s.agentMaxClimb = std::max(s.agentMaxClimb, 0.0f);
    s.agentMaxSlope = std::clamp(s.agentMaxSlope, 0.0f, 89.0f);
    // The upper limit comes from the tile layer header, which stores a layer's width and height in
    // one byte each.
    s.tileSize = std::clamp(s.tileSize, 8, 255);
    s.maxObstacles = std::clamp(s.maxObstacles, 1, 4096);
    return s;
}

NavCells navCells(const NavMeshSettings& s) {
    // The small slack keeps 0.35 / 0.05 at 7 cells despite float rounding.
    NavCells c;
    // Height and radius round up and climb rounds down, so rounding errs toward more clearance and
    // smaller steps. With cells 0.1 high, a height of 1.75 becomes 18 cells and a climb of 0.25
    // becomes 2. Height and climb stop at 255, the largest value a byte holds.
    c.walkableHeight = std::min(255, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight - 1e-3f)));
    c.walkableClimb = std::min(255, static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight + 1e-3f)));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize - 1e-3f));
    // The border must be wider than the erosion radius, so that walls just outside a tile still
    // push back the walkable area inside it. A radius of 7 cells gives a border of 10.
    c.borderSize = c.walkableRadius + 3;
    return c;
}

// Building ----------------------------------------------------------------------------

namespace {

// Recast objects come from Recast's own allocator and must go back through the matching free
// function. With RcPtr this also happens on the early returns of a failed build.
struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

// Largest grid one build takes: 256 x 256 tiles is 3 km square at the default cells.
constexpr long long kMaxTileColumns = 65536;

// Keeps the part of a convex polygon (x, y, z triples) on one side of an
// axis-aligned plane: coordinate `axis` >= value, or <= value when `below`.
int clipPolygon(const float* in, int n, float* out, int axis, float value, bool below) {
    // Walks the edges from j to i, starting with the closing edge, and writes the kept vertices in
    // order. The result is the new vertex count, 0 when nothing is left; out must not overlap in,
    // which is still being read.
    int m = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const float* a = &in[j * 3];
        const float* b = &in[i * 3];
        float da = below ? value - a[axis] : a[axis] - value;
        float db = below ? value - b[axis] : b[axis] - value;
        if ((da >= 0) != (db >= 0)) {
            // The ends lie on different sides, so da - db cannot be zero. Keeping values >= 1 on
            // an edge from 0 to 4 gives da = -1, db = 3 and t = 0.25, which is the point at 1.
            float t = da / (da - db);
            for (int k = 0; k < 3; ++k) out[m * 3 + k] = a[k] + (b[k] - a[k]) * t;
            ++m;
        }
        if (db >= 0) {
            for (int k = 0; k < 3; ++k) out[m * 3 + k] = b[k];
            ++m;
        }
    }
    return m;
}

// Scratch space reused between solids.
struct SolidColumns {
    // One entry per cell of the solid's clipped footprint, row by row along x. A hi of -1 marks a
    // cell that no triangle has reached.
    std::vector<int> lo, hi;
    std::vector<unsigned char> area;
};

// Adds one span per cell covering the solid from its lowest to its highest
// point there. The top takes the area of the triangle that makes it, as
// Recast's own rasteriser does when it merges spans.
void rasterizeSolid(rcContext& ctx, rcHeightfield& hf, const std::vector<float>& verts, const std::vector<int>& tris,
                    const std::vector<unsigned char>& areas, const NavGeometry::Part& part, int mergeThreshold,
                    SolidColumns& scratch) {
    // The solid's bounds come first, so that one outside this tile is dropped early and the
    // scratch arrays cover just its footprint.
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (std::uint32_t t = part.firstTriangle; t < part.firstTriangle + part.triangleCount; ++t)
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[static_cast<std::size_t>(tris[t * 3 + k]) * 3];
            for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], v[a]), hi[a] = std::max(hi[a], v[a]);
        }
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch, by = hf.bmax[1] - hf.bmin[1];
    if (hi[1] < hf.bmin[1] || lo[1] > hf.bmax[1]) return;
    int x0 = static_cast<int>(std::floor((lo[0] - hf.bmin[0]) * ics));
    int x1 = static_cast<int>(std::floor((hi[0] - hf.bmin[0]) * ics));
    int z0 = static_cast<int>(std::floor((lo[2] - hf.bmin[2]) * ics));
    int z1 = static_cast<int>(std::floor((hi[2] - hf.bmin[2]) * ics));
    // Has to come before the clamping below: for a solid left of the grid, with x1 = -3, x0 would
    // be raised to 0 and nx would come out as -2.
    if (x1 < 0 || z1 < 0 || x0 >= hf.width || z0 >= hf.height) return;
    x0 = std::max(x0, 0), z0 = std::max(z0, 0);
    x1 = std::min(x1, hf.width - 1), z1 = std::min(z1, hf.height - 1);
    const int nx = x1 - x0 + 1, nz = z1 - z0 + 1;
    // The start values lie outside what a triangle can produce, so the first one to touch a cell
    // sets both lo and hi.
    scratch.lo.assign(static_cast<std::size_t>(nx * nz), RC_SPAN_MAX_HEIGHT + 1);
    scratch.hi.assign(static_cast<std::size_t>(nx * nz), -1);
    scratch.area.assign(static_cast<std::size_t>(nx * nz), RC_NULL_AREA);

    // Clipping a convex polygon against one plane adds at most one vertex. A triangle cut by the
    // four sides of a cell therefore has at most 3 + 4 = 7.
    float tri[7 * 3], row[7 * 3], tmp[7 * 3], cell[7 * 3];
    for (std::uint32_t t = part.firstTriangle; t < part.firstTriangle + part.triangleCount; ++t) {
        float tz0 = 1e30f, tz1 = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &verts[static_cast<std::size_t>(tris[t * 3 + k]) * 3];
            std::copy(v, v + 3, &tri[k * 3]);
            tz0 = std::min(tz0, v[2]), tz1 = std::max(tz1, v[2]);
        }
        int rz0 = std::max(z0, static_cast<int>(std::floor((tz0 - hf.bmin[2]) * ics)));
        int rz1 = std::min(z1, static_cast<int>(std::floor((tz1 - hf.bmin[2]) * ics)));
        for (int z = rz0; z <= rz1; ++z) {
            float cz = hf.bmin[2] + static_cast<float>(z) * hf.cs;
            // Cuts the triangle down to this row's strip once; the inner loop then cuts that strip
            // into cells, which saves clipping the whole triangle for each cell.
            int n = clipPolygon(tri, 3, tmp, 2, cz, false);
            n = clipPolygon(tmp, n, row, 2, cz + hf.cs, true);
            if (n < 3) continue;
            float rx0 = 1e30f, rx1 = -1e30f;
            for (int k = 0; k < n; ++k) rx0 = std::min(rx0, row[k * 3]), rx1 = std::max(rx1, row[k * 3]);
            int cx0 = std::max(x0, static_cast<int>(std::floor((rx0 - hf.bmin[0]) * ics)));
            int cx1 = std::min(x1, static_cast<int>(std::floor((rx1 - hf.bmin[0]) * ics)));
            for (int x = cx0; x <= cx1; ++x) {
                float cx = hf.bmin[0] + static_cast<float>(x) * hf.cs;
                int m = clipPolygon(row, n, tmp, 0, cx, false);
                m = clipPolygon(tmp, m, cell, 0, cx + hf.cs, true);
                if (m < 3) continue;
                float ymin = 1e30f, ymax = -1e30f;
                for (int k = 0; k < m; ++k) ymin = std::min(ymin, cell[k * 3 + 1]), ymax = std::max(ymax, cell[k * 3 + 1]);
                ymin -= hf.bmin[1], ymax -= hf.bmin[1];
                if (ymax < 0 || ymin > by) continue;
                // The bottom rounds down and the top rounds up, with a span at least one step
                // high. With steps of 0.1, heights 0.23 to 0.48 give 2 to 5, and a flat piece
                // lying exactly on the grid's floor gives 0 to 1.
                int smin = std::clamp(static_cast<int>(std::floor(std::max(ymin, 0.0f) * ich)), 0, RC_SPAN_MAX_HEIGHT);
                int smax = std::clamp(static_cast<int>(std::ceil(std::min(ymax, by) * ich)), smin + 1, RC_SPAN_MAX_HEIGHT);
                std::size_t i = static_cast<std::size_t>((z - z0) * nx + (x - x0));
                unsigned char a = areas[t];
                // A clearly higher top brings its own area, tops within the threshold keep the
                // larger area value, and a clearly lower one changes nothing. With hi at 10 and a
                // threshold of 4, a top of 15 replaces the area, 12 or 7 compete with it, and 5 is
                // ignored.
                if (smax > scratch.hi[i] + mergeThreshold) scratch.area[i] = a;
                else if (std::abs(smax - scratch.hi[i]) <= mergeThreshold) scratch.area[i] = std::max(scratch.area[i], a);
                scratch.hi[i] = std::max(scratch.hi[i], smax);
                scratch.lo[i] = std::min(scratch.lo[i], smin);
            }
        }
    }
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            std::size_t i = static_cast<std::size_t>(z * nx + x);
            if (scratch.hi[i] < 0) continue;
            // A single span from lo to hi fills the inside of the solid, so no floor can appear
            // between its bottom and its top faces.
            rcAddSpan(&ctx, hf, x0 + x, z0 + z, static_cast<unsigned short>(scratch.lo[i]),
                      static_cast<unsigned short>(scratch.hi[i]), scratch.area[i], mergeThreshold);
        }
}

}  // namespace

// Empty geometry gives an empty set and leaves problem as it was; a failure also gives an empty
// set but fills problem, so the text tells the two apart. One failed tile discards the whole build
// rather than returning a mesh with a hole.
NavTileSet buildNavTiles(const NavGeometry& geometry, const NavMeshSettings& settingsIn, std::string& problem) {
    const NavMeshSettings s = clampedSettings(settingsIn);
    const NavCells cells = navCells(s);
    const TriangleMesh& mesh = geometry.mesh;
    NavTileSet out;
    if (mesh.positions.empty() || mesh.indices.empty()) return out;

    std::vector<float> verts;
    verts.reserve(mesh.positions.size() * 3);
    for (Vec3 p : mesh.positions) verts.insert(verts.end(), {p.x, p.y, p.z});
    std::vector<int> tris(mesh.indices.begin(), mesh.indices.end());
    const int nverts = static_cast<int>(mesh.positions.size());
    const int ntris = static_cast<int>(tris.size() / 3);

    float bmin[3], bmax[3];
    rcCalcBounds(verts.data(), nverts, bmin, bmax);
    rcContext ctx(false);
    // Triangles start as not walkable, and Recast marks those whose upward normal is within the
    // slope limit. Winding therefore matters: a floor whose triangles face down stays unwalkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, verts.data(), nverts, tris.data(), ntris, areas.data());

    const float tileWorld = static_cast<float>(s.tileSize) * s.cellSize;
    const float border = static_cast<float>(cells.borderSize) * s.cellSize;
    // Rounded up so that the last, partly filled tile is included: 25 m of geometry with 2.4 m
    // tiles takes 11. The minimum of 1 covers geometry with no extent along an axis.
    out.tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    out.tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
    // Multiplied as long long, since the product of two large tile counts can exceed an int.
    if (static_cast<long long>(out.tilesX) * out.tilesZ > kMaxTileColumns) {
        problem = "the geometry spans " + std::to_string(static_cast<int>(bmax[0] - bmin[0])) + " x " +
                  std::to_string(static_cast<int>(bmax[2] - bmin[2])) + " m, more tiles than one mesh takes";
        out.tilesX = out.tilesZ = 0;
        return out;
    }
    dtVcopy(out.origin, bmin);

    // Which parts reach into which tile (with its border).
    std::vector<std::vector<std::size_t>> binned(static_cast<std::size_t>(out.tilesX) * out.tilesZ);
    auto tileRange = [&](float lo, float hi, float orig, int count) {
        // Widened by the border, because a tile also voxelises what lies just outside it. With 12
        // m tiles and a 0.5 m border, a part from 12.3 to 13 lies in tile 1 but is listed for tile
        // 0 too.
        int a = static_cast<int>(std::floor((lo - orig - border) / tileWorld));
        int b = static_cast<int>(std::floor((hi - orig + border) / tileWorld));
        return std::pair{std::clamp(a, 0, count - 1), std::clamp(b, 0, count - 1)};
    };
    for (std::size_t p = 0; p < geometry.parts.size(); ++p) {
        const NavGeometry::Part& part = geometry.parts[p];
        if (part.triangleCount == 0) continue;
        // Index 0 is x and index 1 is z; height plays no part, as tiles are columns over the full
        // height of the geometry.
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (std::uint32_t t = part.firstTriangle; t < part.firstTriangle + part.triangleCount; ++t)
            for (int k = 0; k < 3; ++k) {
                const float* v = &verts[static_cast<std::size_t>(tris[t * 3 + k]) * 3];
                lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
                lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
            }
        auto [x0, x1] = tileRange(lo[0], hi[0], bmin[0], out.tilesX);
        auto [z0, z1] = tileRange(lo[1], hi[1], bmin[2], out.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) binned[static_cast<std::size_t>(z * out.tilesX + x)].push_back(p);
    }

    NavCopyCompressor compressor;
    SolidColumns scratch;
    std::vector<int> openTris;
    std::vector<unsigned char> openAreas;
    const int side = s.tileSize + cells.borderSize * 2;
    for (int tz = 0; tz < out.tilesZ; ++tz) {
        for (int tx = 0; tx < out.tilesX; ++tx) {
            const auto& mine = binned[static_cast<std::size_t>(tz * out.tilesX + tx)];
            // A tile that no part reaches gets no layers at all, so the layer list can be shorter
            // than the grid and each layer has to carry its own tile position.
            if (mine.empty()) continue;
            // The vertical range is the same for each tile, so height steps line up between
            // neighbours.
            float tmin[3] = {bmin[0] + static_cast<float>(tx) * tileWorld - border, bmin[1],
                             bmin[2] + static_cast<float>(tz) * tileWorld - border};
            float tmax[3] = {bmin[0] + static_cast<float>(tx + 1) * tileWorld + border, bmax[1],
                             bmin[2] + static_cast<float>(tz + 1) * tileWorld + border};

            RcPtr<rcHeightfield> solid(rcAllocHeightfield());
            if (!solid || !rcCreateHeightfield(&ctx, *solid, side, side, tmin, tmax, s.cellSize, s.cellHeight)) {
                problem = "out of memory for a heightfield";
                return {};
            }
            openTris.clear();
            openAreas.clear();
            for (std::size_t p : mine) {
                const NavGeometry::Part& part = geometry.parts[p];
                // Solids are filled one at a time, since the lowest and highest points must come
                // from a single part. Open parts are gathered and rasterised together as thin
                // surfaces, into the same heightfield.
                if (part.solid) {
                    rasterizeSolid(ctx, *solid, verts, tris, areas, part, cells.walkableClimb, scratch);
                    continue;
                }
                for (std::uint32_t t = part.firstTriangle; t < part.firstTriangle + part.triangleCount; ++t) {
                    openTris.insert(openTris.end(), &tris[t * 3], &tris[t * 3] + 3);
                    openAreas.push_back(areas[t]);
                }
            }
            if (!openAreas.empty())
                rcRasterizeTriangles(&ctx, verts.data(), nverts, openTris.data(), openAreas.data(),
                                     static_cast<int>(openAreas.size()), *solid, cells.walkableClimb);
            // The order matters. The first filter makes low obstacles such as kerbs walkable when
            // they can be stepped onto; the next two only take walkability away, at ledges and
            // where headroom is missing, so they must see the first one's result.
            rcFilterLowHangingWalkableObstacles(&ctx, cells.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cells.walkableHeight, cells.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cells.walkableHeight, *solid);

            RcPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
            if (!compact ||
                !rcBuildCompactHeightfield(&ctx, cells.walkableHeight, cells.walkableClimb, *solid, *compact)) {
                problem = "out of memory for a compact heightfield";
                return {};
            }
            // The compact form holds what the remaining steps need, so the larger heightfield is
            // released before more memory is taken.
            solid.reset();
            // Pulls the walkable area back from walls and edges by the agent's radius, which lets
            // path finding treat the agent as a point. A radius of zero cells has nothing to
            // erode.
            if (cells.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cells.walkableRadius, *compact)) {
                problem = "eroding the walkable area failed";
                return {};
            }
            RcPtr<rcHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
            // Floors above one another in the same tile become separate layers. The border is cut
            // off again here, which leaves layers of tileSize by tileSize cells.
            if (!layers ||
                !rcBuildHeightfieldLayers(&ctx, *compact, cells.borderSize, cells.walkableHeight, *layers)) {
                problem = "splitting tile " + std::to_string(tx) + "," + std::to_string(tz) + " into layers failed";
                return {};
            }
            for (int i = 0; i < layers->nlayers; ++i) {
                const rcHeightfieldLayer& layer = layers->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                // The tile grid's second coordinate is y in Detour's terms but runs along world z.
                header.ty = tz;
                header.tlayer = i;
                dtVcopy(header.bmin, layer.bmin);
                dtVcopy(header.bmax, layer.bmax);
                // These fit in a byte because clampedSettings holds tileSize to 255 at most.
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* data = nullptr;
                int size = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas,
                                                         layer.cons, &data, &size))) {
                    problem = "packing a tile layer failed";
                    return {};
                }
                // Detour allocated the block, so its bytes are copied into the result and the
                // block goes back through dtFree.
                out.layers.emplace_back(data, data + size);
                dtFree(data);
            }
        }
    }
    return out;
}

// Hashing -------------------------------------------------------------------------------

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// FNV-1a taken eight bytes at a time: a byte at a time made hashing a big
// scene a noticeable part of loading it from the cache.
struct Fnv {
    std::uint64_t h = kFnvOffset;
    void bytes(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        // Whole words first, then the remainder byte by byte: 20 bytes are two words and four
        // single bytes. memcpy lets the data start at any alignment. The result differs from plain
        // bytewise FNV-1a, so writer and reader both have to use this version.
        for (; i + 8 <= n; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            h = (h ^ word) * kFnvPrime;
        }
        for (; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
    }
    template <class T>
    void value(const T& v) {
        // Hashes the object's raw bytes, so it suits types without padding; padding bytes could
        // differ between equal values.
        bytes(&v, sizeof v);
    }
};

// Bumped whenever the build steps or the file layout change.
constexpr std::uint32_t kBuildVersion = 1;
constexpr char kMagic[8] = {'V', 'X', 'N', 'A', 'V', 'T', 'C', '\n'};

}  // namespace

std::uint64_t navInputHash(const NavGeometry& geometry, const NavMeshSettings& settingsIn) {
    // Hashing the clamped values means that two settings which clamp to the same numbers share a
    // cache file.
    const NavMeshSettings s = clampedSettings(settingsIn);
    Fnv f;
    f.value(kBuildVersion);
    // A change in either Detour format changes the hash, so files made with the earlier format no
    // longer match.
    f.value(static_cast<std::uint32_t>(DT_TILECACHE_VERSION));
    f.value(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    for (float v : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize, s.cellHeight})
        f.value(v);
    f.value(s.tileSize);
    // maxObstacles is left out: it sizes the runtime tile cache, not the tiles.
    const TriangleMesh& mesh = geometry.mesh;
    // Each array's length goes in before its data, so moving an element from the end of one array
    // to the start of the next cannot leave the hashed bytes the same.
    f.value(static_cast<std::uint64_t>(mesh.positions.size()));
    f.bytes(mesh.positions.data(), mesh.positions.size() * sizeof(Vec3));
    f.value(static_cast<std::uint64_t>(mesh.indices.size()));
    f.bytes(mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t));
    f.value(static_cast<std::uint64_t>(geometry.parts.size()));
    for (const NavGeometry::Part& p : geometry.parts) {
        // Member by member rather than as one block, which keeps any padding in Part out of the
        // hash.
        f.value(p.firstTriangle);
        f.value(p.triangleCount);
        f.value(static_cast<std::uint8_t>(p.solid));
    }
    return f.h;
}

// Cache file ------------------------------------------------------------------------------
// magic, version, hash, origin, tilesX, tilesZ, layer count, (size, bytes) per
// layer, then the FNV-1a of everything before it.

namespace {

struct Writer {
    std::vector<unsigned char> data;
    // resize and memcpy rather than insert: g++ 12 warns falsely about insert in Release.
    void bytes(const void* p, std::size_t n) {
        std::size_t at = data.size();
        data.resize(at + n);
        if (n) std::memcpy(&data[at], p, n);
    }
    template <class T>
    void value(const T& v) {
        // Numbers are stored in the machine's own byte order, and Reader takes them back the same
        // way.
        bytes(&v, sizeof v);
    }
};

struct Reader {
    const std::vector<unsigned char>& data;
    std::size_t at = 0;
    std::size_t end;
    template <class T>
    bool value(T& v) {
        // Because at stays at or below end, the subtraction cannot wrap, as adding a large size to
        // at could. On failure neither v nor at changes.
        if (end - at < sizeof v) return false;
        std::memcpy(&v, &data[at], sizeof v);
        at += sizeof v;
        return true;
    }
};

}  // namespace

bool writeNavCache(const std::filesystem::path& file, std::uint64_t hash, const NavTileSet& tiles, std::string& why) {
    // The whole file is put together in memory first, so the checksum can cover every byte before
    // it and the disk sees one write.
    Writer w;
    w.bytes(kMagic, sizeof kMagic);
    w.value(kBuildVersion);
    w.value(hash);
    for (float v : tiles.origin) w.value(v);
    w.value(static_cast<std::int32_t>(tiles.tilesX));
    w.value(static_cast<std::int32_t>(tiles.tilesZ));
    w.value(static_cast<std::uint32_t>(tiles.layers.size()));
    for (const auto& layer : tiles.layers) {
        w.value(static_cast<std::uint32_t>(layer.size()));
        w.bytes(layer.data(), layer.size());
    }
    Fnv sum;
    sum.bytes(w.data.data(), w.data.size());
    w.value(sum.h);

    std::error_code ec;
    // A failure here is not reported on its own: without the directory the stream below cannot
    // open, and that gives the error.
    std::filesystem::create_directories(file.parent_path(), ec);
    // A unique name, so two processes writing the same mesh do not mix bytes.
    std::random_device rd;
    std::filesystem::path tmp = file;
    tmp += ".tmp-" + std::to_string(rd()) + std::to_string(rd());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(w.data.data()), static_cast<std::streamsize>(w.data.size()));
        // Closed before the test, so that an error while flushing the last bytes is noticed as
        // well.
        out.close();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            why = "cannot write " + tmp.string();
            return false;
        }
    }
    // The temporary file lies in the same directory as the target, so this is a rename within one
    // file system, and the final name appears only after the data has been written in full.
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        why = "cannot move the cache file into place as " + file.string();
        return false;
    }
    return true;
}

std::optional<NavTileSet> readNavCache(const std::filesystem::path& file, std::uint64_t hash,
                                       const NavMeshSettings& settingsIn, std::string& why) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        why = "no cache file yet";
        return std::nullopt;
    }
    // The stream was opened at its end, so tellg() is the file's size. It returns -1 on failure,
    // which becomes an empty buffer and is then reported as truncated.
    std::vector<unsigned char> data(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!in) data.clear();  // unreadable counts as truncated
    auto bad = [&](const char* what) {
        why = file.string() + " is " + what + "; rebuilding";
        return std::nullopt;
    };
    // Needed before the checksum is located: with fewer bytes, data.size() minus eight could wrap
    // around or the magic could be read past the end.
    if (data.size() < sizeof kMagic + sizeof(std::uint64_t)) return bad("truncated");
    Fnv sum;
    sum.bytes(data.data(), data.size() - sizeof(std::uint64_t));
    std::uint64_t stored;
    std::memcpy(&stored, &data[data.size() - sizeof stored], sizeof stored);
    // Tested before the checksum result, so that a file of another kind is named as such instead
    // of as damaged.
    if (std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) return bad("not a navigation cache file");
    if (stored != sum.h) return bad("damaged (checksum mismatch)");

    // The reader starts after the magic and ends before the checksum, so a bad length cannot make
    // it take checksum bytes for layer data.
    Reader r{data, sizeof kMagic, data.size() - sizeof stored};
    std::uint32_t version = 0, count = 0;
    std::uint64_t fileHash = 0;
    NavTileSet tiles;
    std::int32_t tx = 0, tz = 0;
    if (!r.value(version) || !r.value(fileHash)) return bad("truncated");
    // The version is judged before the hash: the hash includes the version too, so the other order
    // would blame the geometry for a version change.
    if (version != kBuildVersion) return bad("from another engine version");
    if (fileHash != hash) return bad("for other geometry");
    for (float& v : tiles.origin)
        if (!r.value(v)) return bad("truncated");
    if (!r.value(tx) || !r.value(tz) || !r.value(count)) return bad("truncated");
    // The same limit the build applies, again multiplied as long long. An empty tile set, with its
    // grid of 0 x 0, is turned down here as well.
    if (tx < 1 || tz < 1 || static_cast<long long>(tx) * tz > kMaxTileColumns) return bad("damaged (tile grid)");
    tiles.tilesX = tx;
    tiles.tilesZ = tz;

    // Each layer must be exactly what the copy compressor makes of a tile, so
    // the tile cache never reads past what is here.
    const NavMeshSettings s = clampedSettings(settingsIn);
    // Detour pads the header to a multiple of four bytes before the cell data, so the expected
    // size has to start from the padded length.
    const int headerSize = dtAlign4(static_cast<int>(sizeof(dtTileCacheLayerHeader)));
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t size = 0;
        if (!r.value(size) || r.end - r.at < size) return bad("truncated");
        if (size < static_cast<std::uint32_t>(headerSize)) return bad("damaged (layer size)");
        dtTileCacheLayerHeader h;
        std::memcpy(&h, &data[r.at], sizeof h);
        // The cell data is three bytes per cell, for height, area and connections: with 48 x 48
        // cells that is 6912 bytes after the header. Comparing with tileSize also ensures the
        // product is built from known dimensions and not from whatever the file holds.
        if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION || h.tx < 0 || h.tx >= tx ||
            h.ty < 0 || h.ty >= tz || h.width != s.tileSize || h.height != s.tileSize ||
            size != static_cast<std::uint32_t>(headerSize + h.width * h.height * 3))
            return bad("damaged (layer header)");
        tiles.layers.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(r.at),
                                  data.begin() + static_cast<std::ptrdiff_t>(r.at + size));
        r.at += size;
    }
    // The layers must use up the file exactly; leftover bytes mean that the layer count and the
    // contents disagree.
    if (r.at != r.end) return bad("damaged (trailing bytes)");
    return tiles;
}

}  // namespace engine
