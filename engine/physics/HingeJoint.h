#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct JointEntry;
struct PhysicsAccess;

/// Holds a rigid body to a pivot it can only turn about, fixed in the world
/// or on a connected body. The body held is the Rigidbody on this object or
/// the nearest parent with one, so a joint on a child object is released by
/// destroying that child. Disabling or deactivating the joint releases the
/// body too. The pivot is taken where the joint starts.
class HingeJoint : public Behaviour {
public:
    Ref<Rigidbody> connectedBody;  ///< empty: held to the world
    Vec3 anchor;                   ///< pivot, in this object's local space
    Vec3 axis{1, 0, 0};            ///< turning axis, in this object's local space [Limit: non-zero]
    bool useLimits = false;
    float minAngle = -90;          ///< degrees [Limit: -180..0]
    float maxAngle = 90;           ///< degrees [Limit: 0..180]

    const char* typeName() const override { return "HingeJoint"; }
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~HingeJoint() override;

    /// The body it holds now, or nullptr.
    Rigidbody* body() const;
    /// Turn from where it started, degrees; 0 while not holding a body.
    float angle() const;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* m_physics = nullptr;  // set while registered
    JointEntry* m_entry = nullptr;
};

}  // namespace engine
