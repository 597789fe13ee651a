#pragma once
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CharacterController;

/// Where a move touched something.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
/// True when `flags` holds any of `which`.
constexpr bool hasAny(CollisionFlags flags, CollisionFlags which) { return (flags & which) != CollisionFlags::None; }

/// One collider a move ran into, passed to onControllerColliderHit.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vec3 point;          ///< world, metres
    Vec3 normal;         ///< unit, out of the surface that was hit
    Vec3 moveDirection;  ///< unit direction the controller was moving in
    float moveLength = 0;  ///< metres moved in that direction before the hit
};

/// A walking capsule moved only by move(): it slides along walls, climbs
/// steps up to stepOffset and slopes up to slopeLimit, and is blocked by
/// solid colliders (never triggers). It stays upright whatever the object's
/// rotation, ignores the object's scale, and counts as a collider for
/// triggers. isTrigger has no effect on it. Setting the object's position
/// from code teleports it: the next move starts there.
class CharacterController : public Collider {
public:
    float stepOffset = 0.3f;  ///< tallest step climbed, metres [Limit: >= 0]
    float slopeLimit = 45;    ///< steepest slope walked up, degrees [Limit: 0..90]
    float skinWidth = 0.01f;  ///< gap kept to surfaces, metres [Limit: > 0]

    const char* typeName() const override { return "CharacterController"; }
    void describe(Fields& f) override;
    ColliderShape shape() const override;

    /// Moves by `displacement` metres, sliding along what it meets, and calls
    /// onControllerColliderHit on this object's components for each collider
    /// met, once per collider per move. Other colliders are where the last
    /// physics step left them. Does nothing while disabled or inactive.
    CollisionFlags move(Vec3 displacement);
    /// Standing on something after the last move.
    bool isGrounded() const { return hasAny(m_flags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return m_flags; }
    /// Displacement of the last move over the frame or step time it ran in, m/s.
    Vec3 velocity() const { return m_velocity; }
    float radius() const { return m_radius; }
    void setRadius(float metres);  ///< [Limit: > 0]
    float height() const { return m_height; }  ///< metres, end to end
    /// Changes the height keeping the centre where it is (a crouch); never
    /// below 2 * radius.
    void setHeight(float metres);

private:
    friend struct PhysicsAccess;
    float m_radius = 0.5f;
    float m_height = 2;
    CollisionFlags m_flags = CollisionFlags::None;
    Vec3 m_velocity;
};

}  // namespace engine
