#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Ray.h"

namespace engine {

class Collider;
class Object;
class Rigidbody;
class World;
struct PhysicsAccess;

/// The nearest thing a ray met.
struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;       ///< the collider's object
    Vec3 point;                     ///< world, metres
    Vec3 normal;                    ///< unit, out of the surface
    float distance = 0;             ///< metres from the ray's origin
    Rigidbody* rigidbody = nullptr; ///< the body the collider moves with, or nullptr
};

/// The world's physics, on Bullet. Every fixed step it takes the poses of
/// objects moved by code, clips or agents, simulates exactly one step,
/// writes the poses of moving rigid bodies back to their objects and calls
/// onTriggerEnter / onTriggerStay / onTriggerExit on the enabled components
/// of both objects of each touching pair with a trigger in it: enter on the
/// first step a pair touches, stay on each later step it still does, exit on
/// the first step it does not. Every such pair reports, moving or not (a
/// trigger placed against a wall touches the wall), except colliders on the
/// same object, body or controller. Colliders switched off, and pairs an
/// object leaves by teleporting, end without an exit. Same inputs, same
/// results.
class PhysicsWorld : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world's physics system, or nullptr when it has none.
    static PhysicsWorld* of(const World& world);

    void fixedStep(World& world, float step) override;

    Vec3 gravity() const;  ///< metres per second squared
    void setGravity(Vec3 gravity);
    /// A move by code longer than this in one step counts as a teleport:
    /// the pairs it leaves end without an exit. Metres [Limit: > 0].
    float teleportDistance() const;
    void setTeleportDistance(float metres);

    /// The nearest collider on a layer in layerMask (bit n for layer n) that
    /// the ray meets within maxDistance metres [Limit: > 0, at most 1e5].
    /// The direction need not be unit; a zero direction meets nothing. A ray
    /// starting inside a convex collider does not meet it; rays meet the
    /// front faces of meshes only. Queries see colliders where the last step
    /// left them, and colliders added since where they are now.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u, bool hitTriggers = false) const;
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask = ~0u,
                                      bool hitTriggers = false) const;
    /// The nearest collider on the segment from `from` to `to`.
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, std::uint32_t layerMask = ~0u,
                                       bool hitTriggers = false) const;

    /// Stops (or restarts) contacts between two colliders: they pass through
    /// each other, no trigger reports, and character sweeps ignore the pair.
    /// Kept while either is switched off. For colliders moving with a rigid
    /// body it applies to the whole body.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    /// Counts, for tools and tests.
    struct Stats {
        int colliders = 0;       ///< registered, including controllers
        int rigidbodies = 0;
        int joints = 0;          ///< holding a body now
        int touchingPairs = 0;   ///< trigger pairs touching after the last step
        int awakeBodies = 0;     ///< dynamic bodies not sleeping
    };
    Stats stats() const;

    struct Impl;

private:
    friend struct PhysicsAccess;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
