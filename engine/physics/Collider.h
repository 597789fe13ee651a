#pragma once
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;
struct PhysicsAccess;

/// A collider's shape in its object's local space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};     ///< box, metres
    float radius = 0.5f;    ///< sphere and capsule, metres
    float height = 2;       ///< capsule end to end, metres
    std::string mesh;       ///< mesh collider: a primitive name

    static ColliderShape box(Vec3 size) { return {Kind::Box, size, 0.5f, 2, {}}; }
    static ColliderShape sphere(float radius) { return {Kind::Sphere, {1, 1, 1}, radius, 2, {}}; }
    static ColliderShape capsule(float radius, float height) { return {Kind::Capsule, {1, 1, 1}, radius, height, {}}; }
    static ColliderShape meshNamed(std::string name) { return {Kind::Mesh, {1, 1, 1}, 0.5f, 2, std::move(name)}; }

    bool operator==(const ColliderShape&) const = default;
};

/// A collision shape on an object. Solid colliders block; triggers only
/// report what enters, stays in and leaves them. Several may share an object.
/// A collider belongs to its object's layer. Solid colliders on an object
/// with a Rigidbody, or below one, move with that body.
class Collider : public Behaviour {
public:
    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);
    /// Offset from the object's position, in its local space.
    const Vec3& center() const { return m_center; }
    void setCenter(Vec3 center);

    void describe(Fields& f) override;
    void fieldsWritten() override { shapeChanged(); }
    void onEnable() override;
    void onDisable() override;
    ~Collider() override;

    /// The shape the physics world builds; changes take effect at the next step.
    virtual ColliderShape shape() const = 0;
    /// shape() == s, without building a shape.
    virtual bool hasShape(const ColliderShape& s) const { return shape() == s; }
    /// The body this collider moves with: a live Rigidbody on its object or
    /// the nearest parent that has one; nullptr for none.
    Rigidbody* attachedRigidbody() const;

protected:
    /// Every setter of a field the shape or its place depends on calls this,
    /// so the physics world reads only colliders that changed.
    void shapeChanged();
    Vec3 m_center;

private:
    friend struct PhysicsAccess;
    PhysicsWorld* m_physics = nullptr;  // set while registered
    ColliderEntry* m_entry = nullptr;
    bool m_isTrigger = false;
};

/// A box of `size` metres, centred on `center`.
class BoxCollider : public Collider {
public:
    const Vec3& size() const { return m_size; }
    void setSize(Vec3 metres);
    const char* typeName() const override { return "BoxCollider"; }
    void describe(Fields& f) override;
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;

private:
    Vec3 m_size{1, 1, 1};
};

/// A sphere; a non-uniform scale makes it as big as its largest axis.
class SphereCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void setRadius(float metres);  ///< [Limit: > 0]
    const char* typeName() const override { return "SphereCollider"; }
    void describe(Fields& f) override;
    ColliderShape shape() const override;
    bool hasShape(const ColliderShape& s) const override;

private:
    float m_radius = 0.5f;
};

/// A capsule standing along the object's local Y axis.
class CapsuleCollider : public Collider {
public:
    float radius() const { return m_radius; }
    void setRadius(float metres);  ///< [Limit: > 0]
    float height() const { return m_height; }
    void setHeight(float metres);  ///< end to end [Limit: >= 2 * radius]
    const char* typeName() const override { return "CapsuleCollider"; }
    void describe(Fields& f) override;
    ColliderShape shape() const override;

private:
    float m_radius = 0.5f;
    float m_height = 2;
};

/// A static triangle mesh of a primitive: "plane" (10 x 10 m in XZ), "box"
/// (unit cube), "stairs", "stairs:N", "cylinder", "sphere", "capsule".
/// Other names (mesh files) collide with nothing and say so once on stderr.
/// Moving with a rigid body, it becomes the convex hull of that mesh.
class MeshCollider : public Collider {
public:
    const std::string& mesh() const { return m_mesh; }
    void setMesh(std::string name);
    const char* typeName() const override { return "MeshCollider"; }
    void describe(Fields& f) override;
    ColliderShape shape() const override;

private:
    std::string m_mesh = "plane";
};

}  // namespace engine
