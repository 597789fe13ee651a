#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class NavMeshSystem;

/// Walks its object over the navigation mesh to a destination, steering
/// around other agents. Each physics step it sets the object's position
/// and turns it (about the vertical only) toward where it is heading.
/// Moving the object from code re-places the agent there, on the nearest
/// walkable point within 2 m, as does enabling the component or activating
/// the object; so nothing else (physics, clips) should move it every step.
/// Disabling it or deactivating its object forgets the destination.
/// Off the mesh it waits where it is until moved near it.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;             ///< m/s, top speed; 0 brakes to a stop [Limit: >= 0]
    float stoppingDistance = 0;     ///< m: stops this far short of the destination
    float acceleration = 8;         ///< m/s², for speeding up and braking [Limit: > 0]
    float angularSpeed = 120;       ///< deg/s, turning rate
    /// m, for keeping clear of other agents [Limit: 0.05..1]; walls are kept
    /// at NavMeshSettings::agentRadius, which the mesh is built for.
    float radius = 0.35f;
    float height = 1.8f;            ///< m
    float baseOffset = 0;           ///< m from the ground up to the object's position
    bool isStopped = false;         ///< brakes to a stop and holds, keeping the path

    const char* typeName() const override { return "NavMeshAgent"; }
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~NavMeshAgent() override;

    /// Heads for the walkable point nearest to target (within 2 m). Cheap to
    /// call every step: a target within 5 cm of the current one keeps the
    /// path. False when the agent stands on the mesh and target is nowhere
    /// near it; the agent then brakes to a stop.
    bool setDestination(Vec3 target);
    /// Forgets the destination and brakes to a stop.
    void resetPath();
    bool hasDestination() const { return m_hasDestination; }
    Vec3 destination() const { return m_destination; }

    /// m/s, world space; zero while off the mesh.
    Vec3 velocity() const;
    /// Metres left along the path; 0 without a destination, infinity while
    /// the path is still being planned or none was found.
    float remainingDistance() const;
    /// A path to the destination (or as near as the mesh reaches) is planned.
    bool hasPath() const;
    bool pathPending() const;
    /// Standing on the mesh (placed in the crowd).
    bool isOnNavMesh() const { return m_crowdIndex >= 0; }

private:
    friend class NavMeshSystem;
    NavMeshSystem* m_system = nullptr;
    int m_crowdIndex = -1;
    Vec3 m_lastPosition;     // where this agent last put its object
    Vec3 m_destination;
    bool m_hasDestination = false;
    bool m_needsPlan = false;
    bool m_destinationFound = false;
};

}  // namespace engine
