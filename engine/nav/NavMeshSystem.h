#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
struct NavTileSet;
class World;

/// The navigation mesh of the loaded scene, its queries, and the agents and
/// carving obstacles that live on it.
///
/// On every scene load it builds the walkable surface from the scene's
/// static colliders: every enabled, non-trigger collider on an active object
/// where neither the object nor a parent has a Rigidbody, CharacterController,
/// NavMeshAgent or NavMeshObstacle (those move, or stand in for something
/// that does). Solid shapes count as filled, so no ground is made inside
/// them. Built tiles are kept in `<cacheDirectory>/navmesh-<hash>.bin`,
/// keyed on the geometry and the settings, so loading unchanged geometry
/// again only reads the file.
class NavMeshSystem : public WorldSystem {
public:
    NavMeshSystem();
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    void sceneLoaded(World& world) override;
    /// Applies obstacle changes to the mesh, then moves the agents one step.
    void fixedStep(World& world, float step) override;

    // Building -------------------------------------------------------------
    /// Builds (or reads from the cache) the mesh of the world's current
    /// geometry, replacing the old one; agents are placed again and carving
    /// obstacles cut it before this returns. False when nothing is walkable.
    bool build(World& world);
    bool hasMesh() const;
    /// Used by the next build.
    void setSettings(const NavMeshSettings& settings) { m_settings = settings; }
    const NavMeshSettings& settings() const { return m_settings; }

    /// Where built meshes are kept; an empty path keeps nothing.
    void setCacheDirectory(std::filesystem::path dir) { m_cacheDir = std::move(dir); }
    const std::filesystem::path& cacheDirectory() const { return m_cacheDir; }
    /// $VEXMOR_CACHE_DIR, else $XDG_CACHE_HOME/vexmor, else $HOME/.cache/vexmor,
    /// else empty (no cache); empty variables count as unset. Without
    /// userCache only $VEXMOR_CACHE_DIR counts.
    static std::filesystem::path defaultCacheDirectory(bool userCache = true);

    struct BuildReport {
        bool fromCache = false;
        double milliseconds = 0;          ///< whole build: gathering, hashing, file and tiles
        int triangles = 0;                ///< input geometry
        int layers = 0;                   ///< tile-cache layers (navigation tiles)
        std::uint64_t hash = 0;           ///< cache key
        std::filesystem::path cacheFile;  ///< empty without a cache directory
        std::string problem;              ///< why the cache was not used or written, if it was not
    };
    /// True when the last build read its tiles from the cache file.
    bool lastLoadCameFromCache() const { return m_report.fromCache; }
    const BuildReport& lastBuild() const { return m_report; }

    // Queries ------------------------------------------------------------------
    // Points count as on the mesh within 0.5 m sideways and 2 m up or down of
    // walkable ground; all lengths and distances are in metres. A walk over
    // more than 4,096 polygons counts as none.

    /// Length of the shortest walk from one point to the other along the mesh;
    /// nullopt when either is off the mesh or no walk connects them.
    std::optional<float> pathLength(Vec3 from, Vec3 to) const;
    /// The corners of that walk, both ends included; empty when there is none.
    std::vector<Vec3> path(Vec3 from, Vec3 to) const;
    /// Walkable ground lies within `tolerance` metres of p.
    bool isOnMesh(Vec3 p, float tolerance = 0.1f) const;
    /// The closest point on walkable ground within maxDistance metres on each axis.
    std::optional<Vec3> nearestPoint(Vec3 p, float maxDistance = 2) const;

    /// Crowd capacity; agents beyond it stay put and say so on stderr.
    static constexpr int kMaxAgents = 128;

    // Used by the components ---------------------------------------------------
    void attach(NavMeshAgent& agent);
    void detach(NavMeshAgent& agent);
    void attach(NavMeshObstacle& obstacle);
    void detach(NavMeshObstacle& obstacle);
    /// Plans the agent's path now if it stands on the mesh.
    void plan(NavMeshAgent& agent);
    /// Metres along the agent's planned path; infinity while none is planned.
    float remainingDistance(const NavMeshAgent& agent) const;
    Vec3 velocity(const NavMeshAgent& agent) const;
    bool hasPath(const NavMeshAgent& agent) const;
    bool pathPending(const NavMeshAgent& agent) const;
    void resetPath(NavMeshAgent& agent);

private:
    struct Detour;
    bool loadTiles(const NavTileSet& tiles);
    /// `step` is the time since the last sync; a negative one (a fresh build)
    /// counts every box as standing still.
    void syncObstacles(float step);
    void flushTileCache();
    void syncAgents();
    void place(NavMeshAgent& agent);
    void moveAgents(float step);
    void warnOnce(const std::string& message);

    NavMeshSettings m_settings;
    NavMeshSettings m_builtSettings;  // what the current mesh was built with
    std::filesystem::path m_cacheDir;
    BuildReport m_report;
    std::unique_ptr<Detour> m_detour;
    std::vector<NavMeshAgent*> m_agents;
    std::vector<NavMeshObstacle*> m_obstacles;
    std::vector<std::string> m_warned;
};

}  // namespace engine
