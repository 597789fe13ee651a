#pragma once

namespace engine {

/// What the walkable surface is built for: by default a human-sized walker;
/// a scene's "navigation" section sets its own. Every value is part of the
/// cache key, so changing one rebuilds.
struct NavMeshSettings {
    float agentRadius = 0.35f;    ///< m: how far walkable ground keeps from walls
    float agentHeight = 1.8f;     ///< m: headroom a surface needs to be walkable
    float agentMaxClimb = 0.35f;  ///< m: highest step walked up or down
    float agentMaxSlope = 45;     ///< degrees from level [Limit: 0..89]
    float cellSize = 0.12f;       ///< m, horizontal resolution [Limit: 0.02..1]
    /// m, vertical resolution [Limit: 0.01..1]; a scene spans at most 8,191
    /// of these from its lowest to its highest point (409 m at 0.05).
    float cellHeight = 0.05f;
    int tileSize = 48;       ///< cells per tile side [Limit: 8..255]; a carve rebuilds whole tiles
    int maxObstacles = 256;  ///< carving obstacles at once [Limit: 1..4096]
};

}  // namespace engine
