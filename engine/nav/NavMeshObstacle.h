#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace engine {

class NavMeshSystem;

/// A box that cuts a hole in the navigation mesh while `carving` is on, as
/// a closed door does. Switching it off (or disabling the component)
/// restores the mesh as it was; either change shows in paths within a
/// physics step. The cut keeps agents' radius away from the box, and takes
/// the ground from the box's bottom down to an agent's height below it.
/// Boxes are turned about the vertical only, and are meant to be smaller
/// than a tile (about 5 m): a bigger one may be cut short.
class NavMeshObstacle : public Behaviour {
public:
    Vec3 size{1, 1, 1};  ///< m, in the object's local space (scaled by it)
    Vec3 center;         ///< m, offset from the object's position, local space
    bool carving = false;
    /// Cut only once the box has stood still for carvingTimeToStationary
    /// seconds, as a swinging door should: a cut that sweeps along with the
    /// leaf would close the doorway under an agent's feet while it moves.
    bool carveOnlyStationary = false;
    float carvingTimeToStationary = 0.5f;  ///< s [Limit: >= 0]

    const char* typeName() const override { return "NavMeshObstacle"; }
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~NavMeshObstacle() override;

private:
    friend class NavMeshSystem;
    NavMeshSystem* m_system = nullptr;
    std::uint32_t m_ref = 0;  // the tile cache's obstacle, 0 when none
    float m_cut[7] = {};      // centre, half extents, yaw of the cut in place
    float m_seen[7] = {};     // the box's cut at the last step, to tell when it stands still
    float m_stillFor = 0;     // seconds it has stood still
};

}  // namespace engine
