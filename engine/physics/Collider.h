#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

/// A collision shape on an object. Solid colliders block; triggers only
/// report what enters, stays in and leaves them. Several may share an object.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vec3 center;  ///< offset from the object's position, in its local space

    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;
    ~Collider() override;
};

/// A box of `size` metres, centred on `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    const char* typeName() const override { return "BoxCollider"; }
    void describe(Fields& f) override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< metres
    const char* typeName() const override { return "SphereCollider"; }
    void describe(Fields& f) override;
};

/// A capsule standing along the object's local Y axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  ///< metres
    float height = 2;     ///< metres, end to end [Limit: >= 2 * radius]
    const char* typeName() const override { return "CapsuleCollider"; }
    void describe(Fields& f) override;
};

/// A static triangle mesh: a primitive name ("plane", "stairs", ...) or a mesh file.
class MeshCollider : public Collider {
public:
    std::string mesh = "plane";
    const char* typeName() const override { return "MeshCollider"; }
    void describe(Fields& f) override;
};

}  // namespace engine
