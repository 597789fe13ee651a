#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsWorld;
struct BodyEntry;
struct PhysicsAccess;

/// Puts its object under the physics world's control: gravity, collisions
/// and forces move it, and its pose is written back to the object after each
/// step. Its shape is every solid collider on its object and the objects
/// below it (down to another Rigidbody). Setting the object's position or
/// rotation from code teleports the body, keeping its velocity.
class Rigidbody : public Behaviour {
public:
    float mass = 1;             ///< kilograms [Limit: > 0]
    float drag = 0;             ///< linear damping, per second [Limit: >= 0]
    float angularDrag = 0.05f;  ///< angular damping, per second [Limit: >= 0]
    bool useGravity = true;
    /// Moved only by its object's transform (code, clips); pushes dynamic
    /// bodies and is not pushed. Switchable at run time.
    bool isKinematic = false;
    bool freezeRotation = false;  ///< collisions never turn it

    const char* typeName() const override { return "Rigidbody"; }
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~Rigidbody() override;

    Vec3 velocity() const;  ///< metres per second
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  ///< radians per second about world axes
    void setAngularVelocity(Vec3 w);
    /// Newtons through the centre of mass, during the next step only.
    void addForce(Vec3 force);
    /// Newtons at a world point (metres), during the next step only: pushes
    /// and, off the centre of mass, turns the body.
    void addForceAtPosition(Vec3 force, Vec3 point);
    /// Newton metres about world axes, during the next step only.
    void addTorque(Vec3 torque);
    /// World position of the centre of mass, metres.
    Vec3 worldCenterOfMass() const;
    /// Resting bodies sleep and cost nothing until something touches them.
    bool isSleeping() const;
    void wakeUp();

private:
    friend struct PhysicsAccess;
    PhysicsWorld* m_physics = nullptr;  // set while registered
    BodyEntry* m_entry = nullptr;
    // Kept here until the body exists in the physics world.
    Vec3 m_velocity;
    Vec3 m_angularVelocity;
    // Accumulated until the next step. The moment is about the world origin,
    // so forces at points need no centre of mass until they are applied.
    Vec3 m_force;
    Vec3 m_moment;
    Vec3 m_torque;
};

}  // namespace engine
