/*
 * Builds a navigation mesh from the scene's static colliders, answers path queries on it, and
 * walks agents over it. build gathers triangles, takes the tiles from a cache file or makes them,
 * and loadTiles turns them into the Detour objects that the rest works on. Each fixed step then
 * recuts obstacles, places and steers agents, and moves them, in that order, so that planning sees
 * the current mesh. Agents and obstacles hold a crowd index or obstacle reference into those
 * objects, so both are cleared whenever the mesh is replaced.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/geometry/Primitives.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// What counts as on the mesh for the path queries, and how far agents and
// their destinations are pulled onto it.
constexpr float kQueryExtents[3] = {0.5f, 2.0f, 0.5f};
constexpr float kSnapExtents[3] = {2.0f, 2.0f, 2.0f};
constexpr int kMaxPathPolys = 4096;
// A search that runs out of nodes ends in a partial path, which path() treats as no path.
constexpr int kMaxSearchNodes = 8192;
// Given to the crowd at init and used to clamp each agent's radius, so no agent exceeds what the
// crowd was set up for.
constexpr float kMaxAgentRadius = 1.0f;
// Moved by more than this since the agent last put it: someone else moved it.
constexpr float kTeleportDistance = 0.01f;
// Obstacle requests per tile-cache pass: each may touch 8 tiles and a pass
// tracks 64, so bigger batches would lose tiles.
constexpr int kObstacleBatch = 8;

Vec3 toVec(const float* p) {
    return {p[0], p[1], p[2]};
}

// Looks up through the parents too, because a collider on a child moves with them. Such geometry
// must stay out of the static mesh: a door baked in as a wall would still block after its obstacle
// stopped carving.
bool movedByOthers(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->getComponent("Rigidbody") || p->getComponent("CharacterController") || p->getComponent<NavMeshAgent>() ||
            p->getComponent<NavMeshObstacle>())
            return true;
    return false;
}

// Gives the short way round: 350 becomes -10 and -190 becomes 170.
float wrapDegrees180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

std::string hex(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

// Owns the library objects of one loaded mesh. The tile cache keeps pointers to the compressor,
// allocator and flagger held here, so the struct must stay at one address while the cache lives;
// it is held by unique_ptr and cannot be copied.
struct NavMeshSystem::Detour {
    NavCopyCompressor compressor;
    dtTileCacheAlloc alloc;
    NavPolyFlagger flagger;
    dtQueryFilter filter;
    dtTileCache* tileCache = nullptr;
    dtNavMesh* navMesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int layers = 0;
    std::vector<dtObstacleRef> pendingRemovals;  // obstacles whose removal the cache refused for now

    Detour() {
        filter.setIncludeFlags(kNavFlagWalk);
        filter.setExcludeFlags(0);
    }
    // Users go before what they use: the crowd and the query both point at the mesh. The free
    // functions accept null, so a load that failed halfway is cleaned up here as well.
    ~Detour() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeTileCache(tileCache);
        dtFreeNavMesh(navMesh);
    }
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;

    // The extents are half sizes of a search box around p. Returns 0 both on failure and when the
    // box holds no walkable polygon; out may be read only when the result is not 0.
    dtPolyRef nearest(Vec3 p, const float* extents, float* out) const {
        dtPolyRef ref = 0;
        float pos[3] = {p.x, p.y, p.z};
        if (dtStatusFailed(query->findNearestPoly(pos, extents, &filter, &ref, out))) return 0;
        return ref;
    }
};

NavMeshSystem::NavMeshSystem() : m_cacheDir(defaultCacheDirectory()) {}

NavMeshSystem::~NavMeshSystem() {
    // Components that outlive this system must not call back into it.
    for (NavMeshAgent* a : m_agents) a->m_system = nullptr, a->m_crowdIndex = -1;
    for (NavMeshObstacle* o : m_obstacles) o->m_system = nullptr, o->m_ref = 0;
}

// The first variable wins even when userCache is false. An empty result means that build neither
// reads nor writes a cache file.
std::filesystem::path NavMeshSystem::defaultCacheDirectory(bool userCache) {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (auto dir = env("VEXMOR_CACHE_DIR"); !dir.empty()) return dir;
    if (!userCache) return {};
    if (auto dir = env("XDG_CACHE_HOME"); !dir.empty()) return std::filesystem::path(dir) / "vexmor";
    if (auto dir = env("HOME"); !dir.empty()) return std::filesystem::path(dir) / ".cache" / "vexmor";
    return {};
}

// Loading an empty tile set still makes a Detour, so the pointer alone does not tell that there is
// ground to walk on.
bool NavMeshSystem::hasMesh() const {
    return m_detour && m_detour->layers > 0;
}

// Callers such as place can hit the same problem every step; comparing the full text prints each
// distinct message once.
void NavMeshSystem::warnOnce(const std::string& message) {
    if (std::find(m_warned.begin(), m_warned.end(), message) != m_warned.end()) return;
    m_warned.push_back(message);
    std::fprintf(stderr, "vexmor: navigation: %s\n", message.c_str());
}

// Building ------------------------------------------------------------------------

void NavMeshSystem::sceneLoaded(World& world) {
    if (const SceneLibrary* lib = world.library(); lib && lib->navigation) m_settings = *lib->navigation;
    build(world);
}

// Replaces the whole mesh from the colliders as they stand now. Returns whether there is walkable
// ground; details, including why a cache file was not used, go to m_report.
bool NavMeshSystem::build(World& world) {
    auto start = std::chrono::steady_clock::now();
    m_report = {};
    const NavMeshSettings settings = clampedSettings(m_settings);

    NavGeometry geometry;
    for (const auto& obj : world.objects()) {
        const Object& o = *obj;
        if (!o.active() || o.destroyed()) continue;
        // The parent walk is done at most once per object, and only when it has a collider that
        // counts.
        bool checked = false, skip = false;
        for (const auto& c : o.components()) {
            auto* collider = dynamic_cast<const Collider*>(c.get());
            if (!collider || !collider->enabled() || collider->isTrigger()) continue;
            if (!checked) skip = movedByOthers(o), checked = true;
            if (skip) break;
            NavGeometry::Part part;
            part.firstTriangle = static_cast<std::uint32_t>(geometry.mesh.triangleCount());
            ColliderShape shape = collider->shape();
            // A plane has no inside to fill, so it is the one shape not marked solid.
            part.solid = shape.kind != ColliderShape::Kind::Mesh || shape.mesh != "plane";
            if (appendColliderTriangles(*collider, geometry.mesh)) {
                part.triangleCount = static_cast<std::uint32_t>(geometry.mesh.triangleCount()) - part.firstTriangle;
                geometry.parts.push_back(part);
                continue;
            }
            warnOnce(o.path() + ": mesh \"" + std::string(shape.mesh) +
                     "\" is not a primitive; left out of the navigation mesh");
        }
    }

    // Whatever stood on the old mesh is placed again on the new one.
    for (NavMeshAgent* a : m_agents) a->m_crowdIndex = -1;
    for (NavMeshObstacle* o : m_obstacles) o->m_ref = 0;
    // Dropped before anything is loaded, so with no geometry or a failed build there is no mesh at
    // all instead of an outdated one.
    m_detour.reset();

    m_report.triangles = static_cast<int>(geometry.mesh.triangleCount());
    // The hash covers geometry and clamped settings and names the file, so changed input looks for
    // a different file.
    m_report.hash = navInputHash(geometry, settings);
    if (m_report.triangles > 0) {
        if (!m_cacheDir.empty()) m_report.cacheFile = m_cacheDir / ("navmesh-" + hex(m_report.hash) + ".bin");
        std::optional<NavTileSet> tiles;
        if (!m_report.cacheFile.empty()) {
            tiles = readNavCache(m_report.cacheFile, m_report.hash, settings, m_report.problem);
            // Must be set before loadTiles, which takes its cell and agent sizes from here.
            m_builtSettings = settings;
            if (tiles && loadTiles(*tiles))
                m_report.fromCache = true;
            else if (tiles)
                m_report.problem = m_report.cacheFile.string() + " does not load; rebuilding";
        }
        // Reached without a cache directory, and after a missing, rejected or unloadable file. The
        // new tiles are written only once they have loaded, and a failed write leaves the mesh in
        // use.
        if (!m_report.fromCache) {
            std::string problem;
            NavTileSet built = buildNavTiles(geometry, settings, problem);
            m_builtSettings = settings;
            if (!problem.empty()) {
                warnOnce("cannot build the mesh: " + problem);
            } else if (!loadTiles(built)) {
                warnOnce("the built tiles do not fit in one navigation mesh");
            } else if (!m_report.cacheFile.empty() &&
                       !writeNavCache(m_report.cacheFile, m_report.hash, built, problem)) {
                m_report.problem = problem;
                warnOnce(problem);
            }
        }
    }
    if (m_detour) {
        m_report.layers = m_detour->layers;
        // The negative step marks a build: boxes that cut only when stationary count as having
        // stood long enough. Cutting before syncAgents keeps agents from being placed on ground
        // that is about to go.
        syncObstacles(-1);
        syncAgents();
    }
    m_report.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return hasMesh();
}

// Assembles everything in a local Detour and hands it to m_detour only at the end. An early return
// therefore frees the partial work and leaves the system without a mesh.
bool NavMeshSystem::loadTiles(const NavTileSet& tiles) {
    m_detour.reset();
    const NavMeshSettings& s = m_builtSettings;
    const NavCells cells = navCells(s);
    auto d = std::make_unique<Detour>();
    const int count = static_cast<int>(tiles.layers.size());
    const int maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(std::max(count, 1))));
    // 32-bit polygon refs: tile, polygon and salt bits share 32, and the salt needs 10.
    const int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned>(maxTiles)));
    // 100 layers round up to 128 tiles, which take 7 bits and leave 15 for polygons, 32,768 per
    // tile. Beyond 16,384 tiles fewer than 8 bits would be left, and the load is refused.
    const int polyBits = std::min(16, 22 - tileBits);
    if (polyBits < 8) return false;

    dtTileCacheParams tc{};
    dtVcopy(tc.orig, tiles.origin);
    tc.cs = s.cellSize;
    tc.ch = s.cellHeight;
    tc.width = s.tileSize;
    tc.height = s.tileSize;
    tc.walkableHeight = s.agentHeight;
    tc.walkableRadius = s.agentRadius;
    // The tile cache truncates climb / ch; the slack keeps it at the build's cell count.
    tc.walkableClimb = (static_cast<float>(cells.walkableClimb) + 0.01f) * s.cellHeight;
    tc.maxSimplificationError = 1.3f;
    tc.maxTiles = maxTiles;
    tc.maxObstacles = s.maxObstacles;
    d->tileCache = dtAllocTileCache();
    if (!d->tileCache || dtStatusFailed(d->tileCache->init(&tc, &d->alloc, &d->compressor, &d->flagger))) return false;

    // Origin and tile size must match the tile cache's, or rebuilt tiles would land in the wrong
    // place. With the default settings a tile is 48 * 0.12 = 5.76 m wide.
    dtNavMeshParams nm{};
    dtVcopy(nm.orig, tiles.origin);
    nm.tileWidth = static_cast<float>(s.tileSize) * s.cellSize;
    nm.tileHeight = nm.tileWidth;
    nm.maxTiles = maxTiles;
    nm.maxPolys = 1 << polyBits;
    d->navMesh = dtAllocNavMesh();
    if (!d->navMesh || dtStatusFailed(d->navMesh->init(&nm))) return false;

    std::vector<dtCompressedTileRef> refs;
    for (const auto& layer : tiles.layers) {
        // The tile cache takes ownership through DT_COMPRESSEDTILE_FREE_DATA and releases the
        // block with dtFree, so it has to come from dtAlloc and not from the vector.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(layer.size()), DT_ALLOC_PERM));
        if (!data) return false;
        std::copy(layer.begin(), layer.end(), data);
        dtCompressedTileRef ref = 0;
        if (dtStatusFailed(
                d->tileCache->addTile(data, static_cast<int>(layer.size()), DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            // A refused tile was not taken over, so the block is still ours to free.
            dtFree(data);
            return false;
        }
        refs.push_back(ref);
    }
    for (dtCompressedTileRef ref : refs)
        if (dtStatusFailed(d->tileCache->buildNavMeshTile(ref, d->navMesh))) return false;

    d->query = dtAllocNavMeshQuery();
    if (!d->query || dtStatusFailed(d->query->init(d->navMesh, kMaxSearchNodes))) return false;
    d->crowd = dtAllocCrowd();
    if (!d->crowd || !d->crowd->init(kMaxAgents, kMaxAgentRadius, d->navMesh)) return false;
    *d->crowd->getEditableFilter(0) = d->filter;
    // Set last, after the crowd has its copy of the walk filter in slot 0, the slot agentParams
    // selects.
    d->layers = count;
    m_detour = std::move(d);
    return true;
}

// Queries ----------------------------------------------------------------------------

std::vector<Vec3> NavMeshSystem::path(Vec3 from, Vec3 to) const {
    if (!hasMesh()) return {};
    const Detour& d = *m_detour;
    float a[3], b[3];
    // Both ends are pulled onto the mesh first, so the path starts and ends at the snapped points,
    // not at from and to themselves.
    dtPolyRef startRef = d.nearest(from, kQueryExtents, a), endRef = d.nearest(to, kQueryExtents, b);
    if (!startRef || !endRef) return {};
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int n = 0;
    // An unreachable goal still succeeds with a path to the nearest polygon reached, and an
    // overlong one is cut at the buffer's size. Checking the last polygon turns both into an empty
    // result.
    if (dtStatusFailed(d.query->findPath(startRef, endRef, a, b, &d.filter, polys.data(), &n, kMaxPathPolys)) ||
        n == 0 || polys[static_cast<std::size_t>(n - 1)] != endRef)
        return {};
    std::vector<float> corners(static_cast<std::size_t>(kMaxPathPolys) * 3);
    int m = 0;
    if (dtStatusFailed(
            d.query->findStraightPath(a, b, polys.data(), n, corners.data(), nullptr, nullptr, &m, kMaxPathPolys)))
        return {};
    std::vector<Vec3> out;
    for (int i = 0; i < m; ++i) out.push_back(toVec(&corners[static_cast<std::size_t>(i) * 3]));
    return out;
}

// nullopt means no path, while 0 is a real length, as when both points snap to the same spot.
std::optional<float> NavMeshSystem::pathLength(Vec3 from, Vec3 to) const {
    std::vector<Vec3> corners = path(from, to);
    if (corners.empty()) return std::nullopt;
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += distance(corners[i - 1], corners[i]);
    return length;
}

bool NavMeshSystem::isOnMesh(Vec3 p, float tolerance) const {
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!hasMesh() || !(tolerance >= 0)) return false;
    const float extents[3] = {tolerance, tolerance, tolerance};
    float nearest[3];
    // The box reaches further at its corners than the tolerance, about 0.87 m for 0.5, so the true
    // distance is checked as well.
    return m_detour->nearest(p, extents, nearest) && distance(p, toVec(nearest)) <= tolerance;
}

std::optional<Vec3> NavMeshSystem::nearestPoint(Vec3 p, float maxDistance) const {
    if (!hasMesh() || !(maxDistance >= 0)) return std::nullopt;
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float nearest[3];
    if (!m_detour->nearest(p, extents, nearest)) return std::nullopt;
    return toVec(nearest);
}

// Obstacles ---------------------------------------------------------------------------

void NavMeshSystem::attach(NavMeshObstacle& o) {
    o.m_system = this;
    if (std::find(m_obstacles.begin(), m_obstacles.end(), &o) == m_obstacles.end()) m_obstacles.push_back(&o);
}

void NavMeshSystem::detach(NavMeshObstacle& o) {
    // The component may be about to be destroyed, so only its reference is kept; the next
    // syncObstacles lifts the cut without it.
    if (o.m_ref && m_detour) m_detour->pendingRemovals.push_back(o.m_ref);
    o.m_ref = 0;
    o.m_system = nullptr;
    std::erase(m_obstacles, &o);
}

namespace {

// The cut of an obstacle: its box in world space, grown by the agent radius
// sideways and by the agent height downwards, turned by its object's yaw.
void obstacleCut(const NavMeshObstacle& ob, const NavMeshSettings& s, float cut[7]) {
    ObjectTransform world(ob.object());
    Vec3 f = world.rotation.rotate({0, 0, 1}), r = world.rotation.rotate({1, 0, 0});
    // Yaw comes from the forward axis laid flat. When the box is pitched until forward is nearly
    // vertical, that has no usable direction and the right axis is used instead.
    float yaw = std::hypot(f.x, f.z) > 1e-4f ? std::atan2(f.x, f.z) : std::atan2(-r.z, r.x);
    Vec3 right{std::cos(yaw), 0, -std::sin(yaw)}, fwd{std::sin(yaw), 0, std::cos(yaw)};
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    // The bits of i pick the corner: 5 is +x, -y, +z. Measuring all eight along the yaw axes gives
    // a tilted box an upright one that encloses it.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{ob.center.x + ob.size.x * ((i & 1) ? 0.5f : -0.5f),
                    ob.center.y + ob.size.y * ((i & 2) ? 0.5f : -0.5f),
                    ob.center.z + ob.size.z * ((i & 4) ? 0.5f : -0.5f)};
        Vec3 w = world.apply(corner);
        float axes[3] = {dot(w, right), w.y, dot(w, fwd)};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], axes[k]), hi[k] = std::max(hi[k], axes[k]);
    }
    // Done before the middle is taken, so the centre drops too: a door from 0 to 2 m with a 1.8 m
    // agent becomes -1.8 to 2, centre 0.1, half height 1.9.
    lo[1] -= s.agentHeight;
    float mid[3] = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
    // Turns the middle back from the yaw axes into world x and z; both axes are level, so the
    // height comes from mid[1] alone.
    Vec3 c = right * mid[0] + fwd * mid[2];
    cut[0] = c.x, cut[1] = mid[1], cut[2] = c.z;
    cut[3] = (hi[0] - lo[0]) * 0.5f + s.agentRadius;
    cut[4] = (hi[1] - lo[1]) * 0.5f;
    cut[5] = (hi[2] - lo[2]) * 0.5f + s.agentRadius;
    cut[6] = yaw;
}

bool cutMoved(const float a[7], const float b[7]) {
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a[i] - b[i]) > 0.01f) return true;
    // Wrapped, so that a box turning from 179.9 to -179.9 degrees counts as 0.2 degrees and is not
    // cut again.
    return std::fabs(wrapDegrees180((a[6] - b[6]) * 180 / kPi)) > 0.5f;
}

}  // namespace

// Brings the cuts in the mesh in line with the obstacle components. A request the cache refuses
// leaves its state as it was, so the next call tries again. A negative step comes from build.
void NavMeshSystem::syncObstacles(float step) {
    if (!m_detour) return;
    dtTileCache& tc = *m_detour->tileCache;
    int requests = 0;
    auto request = [&] {
        if (++requests % kObstacleBatch == 0) flushTileCache();
    };
    auto& removals = m_detour->pendingRemovals;
    // True drops the entry: the obstacle is already gone or its removal was accepted. A refused
    // one stays for the next call.
    std::erase_if(removals, [&](dtObstacleRef ref) {
        if (!tc.getObstacleByRef(ref)) return true;
        if (dtStatusFailed(tc.removeObstacle(ref))) return false;
        request();
        return true;
    });
    for (NavMeshObstacle* ob : m_obstacles) {
        bool want = ob->carving && ob->activeAndEnabled() && !ob->object().destroyed();
        float cut[7] = {};
        if (want) obstacleCut(*ob, m_builtSettings, cut);
        if (want && ob->carveOnlyStationary) {
            if (step < 0) {
                ob->m_stillFor = ob->carvingTimeToStationary;
            } else if (cutMoved(cut, ob->m_seen)) {
                ob->m_stillFor = 0;
            } else {
                // With a 0.02 s step and the default 0.5 s, the cut comes back after about 25
                // steps at rest.
                ob->m_stillFor += step;
            }
            std::copy(cut, cut + 7, ob->m_seen);
            // A moving box keeps no cut; its old one would block where it no longer is.
            if (ob->m_stillFor < ob->carvingTimeToStationary) want = false;
        }
        // A box that moved loses its old cut here and gets the new one below in the same pass,
        // since m_ref is then 0.
        if (ob->m_ref && (!want || cutMoved(cut, ob->m_cut))) {
            if (dtStatusFailed(tc.removeObstacle(ob->m_ref))) continue;  // request queue full: next step
            ob->m_ref = 0;
            request();
        }
        if (want && !ob->m_ref) {
            dtObstacleRef ref = 0;
            if (dtStatusFailed(tc.addBoxObstacle(cut, cut + 3, cut[6], &ref))) {
                warnOnce("more carving obstacles than the mesh takes (" + std::to_string(m_builtSettings.maxObstacles) +
                         "); some do not cut yet");
                continue;
            }
            ob->m_ref = ref;
            // Remembers what was really cut, so small drifts add up against it until they pass the
            // threshold.
            std::copy(cut, cut + 7, ob->m_cut);
            request();
        }
    }
    // Finishes the last batch, so agents are placed and planned on a mesh that has every accepted
    // change.
    flushTileCache();
}

void NavMeshSystem::flushTileCache() {
    // Each update rebuilds one tile; the bound only guards against a cache that never settles.
    for (int i = 0; i < 4096; ++i) {
        bool upToDate = false;
        m_detour->tileCache->update(0, m_detour->navMesh, &upToDate);
        if (upToDate) return;
    }
}

// Agents ---------------------------------------------------------------------------------

namespace {

// Clamps the public fields into ranges the crowd can work with. The top speed is passed in because
// syncAgents lowers it for braking.
dtCrowdAgentParams agentParams(const NavMeshAgent& a, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(a.radius, 0.05f, kMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.01f);
    p.maxSpeed = std::max(maxSpeed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.35 m looks 4.2 m around for neighbours and
    // 10.5 m along the path for shortcuts.
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

// Compares just the values that can differ between steps; the rest are constants or follow from
// the radius. A new varying parameter has to be added here, or its changes will not reach the
// crowd.
bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed;
}

// Adds up the few corners the crowd has ready, which is cheap but may stop short of the goal.
// reachesEnd tells whether the last of them is the end of the path.
float cornerDistance(const dtCrowdAgent& ca, bool& reachesEnd) {
    float sum = 0;
    const float* prev = ca.npos;
    for (int i = 0; i < ca.ncorners; ++i) {
        sum += dtVdist(prev, &ca.cornerVerts[i * 3]);
        prev = &ca.cornerVerts[i * 3];
    }
    reachesEnd = ca.ncorners > 0 && (ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END);
    return sum;
}

}  // namespace

void NavMeshSystem::attach(NavMeshAgent& a) {
    a.m_system = this;
    // No crowd slot yet: the next syncAgents sees -1 and places the agent.
    a.m_crowdIndex = -1;
    if (std::find(m_agents.begin(), m_agents.end(), &a) == m_agents.end()) m_agents.push_back(&a);
}

void NavMeshSystem::detach(NavMeshAgent& a) {
    if (a.m_crowdIndex >= 0 && m_detour) m_detour->crowd->removeAgent(a.m_crowdIndex);
    a.m_crowdIndex = -1;
    a.m_system = nullptr;
    std::erase(m_agents, &a);
}

void NavMeshSystem::place(NavMeshAgent& a) {
    Object& o = a.object();
    float at[3];
    // Searches from the ground point below the object, not from its position. When nothing is
    // found the index stays -1, so each later step tries again.
    if (!m_detour->nearest(o.position() - Vec3{0, a.baseOffset, 0}, kSnapExtents, at)) {
        warnOnce(o.path() + " stands off the navigation mesh; its agent waits there");
        return;
    }
    dtCrowdAgentParams p = agentParams(a, a.speed);
    a.m_crowdIndex = m_detour->crowd->addAgent(at, &p);
    if (a.m_crowdIndex < 0) {
        warnOnce("more than " + std::to_string(kMaxAgents) + " agents; " + o.path() + " stays put");
        return;
    }
    o.setPosition(toVec(at) + Vec3{0, a.baseOffset, 0});
    // Recorded so that syncAgents does not take this placement for a move by someone else.
    a.m_lastPosition = o.position();
    if (a.m_hasDestination) a.m_needsPlan = true;
}

void NavMeshSystem::plan(NavMeshAgent& a) {
    // Returning here leaves m_needsPlan set, so a destination given before the agent is placed is
    // planned once it is.
    if (!m_detour || a.m_crowdIndex < 0 || !a.m_hasDestination) return;
    a.m_needsPlan = false;
    float at[3];
    dtPolyRef ref = m_detour->nearest(a.m_destination, kSnapExtents, at);
    a.m_destinationFound = ref != 0;
    if (ref)
        m_detour->crowd->requestMoveTarget(a.m_crowdIndex, ref, at);
    else
        m_detour->crowd->resetMoveTarget(a.m_crowdIndex);
}

void NavMeshSystem::resetPath(NavMeshAgent& a) {
    if (m_detour && a.m_crowdIndex >= 0) m_detour->crowd->resetMoveTarget(a.m_crowdIndex);
}

void NavMeshSystem::syncAgents() {
    for (NavMeshAgent* a : m_agents) {
        Object& o = a->object();
        if (a->m_crowdIndex >= 0 && distance(o.position(), a->m_lastPosition) > kTeleportDistance) {
            m_detour->crowd->removeAgent(a->m_crowdIndex);
            a->m_crowdIndex = -1;
        }
        if (a->m_crowdIndex < 0) place(*a);
        // place may have failed, and everything below needs a valid crowd index.
        if (a->m_crowdIndex < 0) continue;
        if (a->m_needsPlan) plan(*a);

        // Brakes so that it comes to rest stoppingDistance short of the end.
        const dtCrowdAgent& ca = *m_detour->crowd->getAgent(a->m_crowdIndex);
        float accel = std::max(a->acceleration, 0.01f);
        float top = a->isStopped ? 0 : std::max(a->speed, 0.0f);
        if (top > 0 && a->m_hasDestination && ca.targetState == DT_CROWDAGENT_TARGET_VALID) {
            bool reachesEnd = false;
            float left = cornerDistance(ca, reachesEnd);
            // Stopping from 3.5 m/s at 8 m/s² takes 3.5² / 16, about 0.77 m, plus the stopping
            // distance.
            float brakingRoom = top * top / (2 * accel) + a->stoppingDistance;
            if (reachesEnd || left < brakingRoom) {
                // The ready corners end inside the braking room but short of the goal, so the
                // whole path is measured. An infinite result leaves the top speed as it is.
                if (!reachesEnd) left = remainingDistance(*a);
                // The speed from which the agent can just stop in what is left: 0.25 m at 8 m/s²
                // allows 2 m/s, and 0 m allows none.
                top = std::min(top, std::sqrt(2 * accel * std::max(left - a->stoppingDistance, 0.0f)));
            }
        }
        dtCrowdAgentParams p = agentParams(*a, top);
        if (!sameParams(p, ca.params)) m_detour->crowd->updateAgentParameters(a->m_crowdIndex, &p);
    }
}

void NavMeshSystem::moveAgents(float step) {
    m_detour->crowd->update(step, nullptr);
    for (NavMeshAgent* a : m_agents) {
        if (a->m_crowdIndex < 0) continue;
        const dtCrowdAgent& ca = *m_detour->crowd->getAgent(a->m_crowdIndex);
        if (ca.state == DT_CROWDAGENT_STATE_INVALID) {
            // Its ground vanished under it: it is placed again next step.
            m_detour->crowd->removeAgent(a->m_crowdIndex);
            a->m_crowdIndex = -1;
            continue;
        }
        Object& o = a->object();
        o.setPosition(toVec(ca.npos) + Vec3{0, a->baseOffset, 0});
        a->m_lastPosition = o.position();

        // Nearly at rest the velocity has no dependable direction, so the agent keeps its facing.
        if (std::hypot(ca.vel[0], ca.vel[2]) > 0.05f) {
            Vec3 f = o.forward();
            float current = std::atan2(f.x, f.z) * 180 / kPi;
            float wanted = std::atan2(ca.vel[0], ca.vel[2]) * 180 / kPi;
            float turn = wrapDegrees180(wanted - current);
            // At 120 degrees per second and a 0.02 s step, a turn is at most 2.4 degrees.
            float most = std::max(a->angularSpeed, 0.0f) * step;
            turn = std::clamp(turn, -most, most);
            // Multiplied from the left, the turn is about the world's vertical and keeps any tilt
            // the object has.
            if (turn != 0) o.setRotation(Quat::angleAxis(turn, {0, 1, 0}) * o.rotation());
        }
    }
}

void NavMeshSystem::fixedStep(World&, float step) {
    if (!m_detour) return;
    syncObstacles(step);
    syncAgents();
    moveAgents(step);
}

float NavMeshSystem::remainingDistance(const NavMeshAgent& a) const {
    if (!a.m_hasDestination) return 0;
    constexpr float kUnknown = std::numeric_limits<float>::infinity();
    // Without a crowd slot there is no corridor to measure, and with a plan outstanding it would
    // still lead to the old destination.
    if (!m_detour || a.m_crowdIndex < 0 || a.m_needsPlan) return kUnknown;
    const dtCrowdAgent& ca = *m_detour->crowd->getAgent(a.m_crowdIndex);
    if (ca.targetState != DT_CROWDAGENT_TARGET_VALID) return kUnknown;
    const dtPathCorridor& c = ca.corridor;
    std::vector<float> corners(static_cast<std::size_t>(kMaxPathPolys) * 3);
    int n = 0;
    // Straightens the agent's whole corridor, unlike cornerDistance, so the sum below runs to the
    // corridor's target.
    if (dtStatusFailed(m_detour->query->findStraightPath(ca.npos, c.getTarget(), c.getPath(), c.getPathCount(),
                                                         corners.data(), nullptr, nullptr, &n, kMaxPathPolys)))
        return kUnknown;
    float sum = 0;
    const float* prev = ca.npos;
    for (int i = 0; i < n; ++i) {
        sum += dtVdist(prev, &corners[static_cast<std::size_t>(i) * 3]);
        prev = &corners[static_cast<std::size_t>(i) * 3];
    }
    return sum;
}

Vec3 NavMeshSystem::velocity(const NavMeshAgent& a) const {
    if (!m_detour || a.m_crowdIndex < 0) return {};
    return toVec(m_detour->crowd->getAgent(a.m_crowdIndex)->vel);
}

bool NavMeshSystem::hasPath(const NavMeshAgent& a) const {
    return a.m_hasDestination && m_detour && a.m_crowdIndex >= 0 && !a.m_needsPlan &&
           m_detour->crowd->getAgent(a.m_crowdIndex)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

// Also true while the agent waits to be placed. After a failed or empty search it is false, and so
// is hasPath.
bool NavMeshSystem::pathPending(const NavMeshAgent& a) const {
    if (!a.m_hasDestination) return false;
    if (!m_detour || a.m_crowdIndex < 0 || a.m_needsPlan) return true;
    unsigned char s = m_detour->crowd->getAgent(a.m_crowdIndex)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace engine
