#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class World;

/// A named, tagged scene object with a transform, children and components.
/// Owned by its World; game code holds Refs, never owning pointers.
class Object {
public:
    Object(World& world, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< 0..31

    World& world() const { return m_world; }
    Object* parent() const { return m_parent; }
    const std::vector<Object*>& children() const { return m_children; }
    /// Re-parents, keeping the world position and rotation (or, with
    /// keepWorldPose false, the local ones, as a scene file places children).
    void setParent(Object* parent, bool keepWorldPose = true);
    /// Path from the scene root, "Parent/Child".
    std::string path() const;
    Object* findChild(const std::string& name) const;

    bool activeSelf() const { return m_activeSelf; }
    /// Active here and in every parent.
    bool active() const { return m_activeInHierarchy; }
    void setActive(bool active);
    bool destroyed() const { return m_destroyed; }
    /// Kept through scene loads (only a root object can be).
    bool surviveSceneLoad = false;

    // Transform. Local values are relative to the parent. Every change goes
    // through a setter, so systems that cache poses hear of it.
    const Vec3& localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 local);
    const Quat& localRotation() const { return m_localRotation; }
    void setLocalRotation(Quat local);
    const Vec3& localScale() const { return m_localScale; }
    void setLocalScale(Vec3 local);
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 localEulerAngles() const { return m_localRotation.euler(); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 transformPoint(Vec3 local) const;

    template <class T>
    T* addComponent();
    Behaviour* addComponent(std::unique_ptr<Behaviour> component);
    template <class T>
    T* getComponent() const;
    /// By registered type name, as scene files and scripts spell it.
    Behaviour* getComponent(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return m_components; }

    /// A reference that reads missing once this object is removed.
    ObjectRef ref() { return ObjectRef(m_slot, this); }
    const std::shared_ptr<ObjectSlot>& slot() const { return m_slot; }

private:
    friend class World;
    friend class SceneLoader;
    void refreshActive(bool parentActive);
    void detachFromParent();
    /// Puts this object on the world's moved list (once until it is taken).
    void markMoved();

    World& m_world;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale{1, 1, 1};
    std::size_t m_movedAt = kNotMoved;  // index in the world's moved list
    static constexpr std::size_t kNotMoved = ~std::size_t(0);
    Object* m_parent = nullptr;
    std::vector<Object*> m_children;
    std::vector<std::unique_ptr<Behaviour>> m_components;
    std::shared_ptr<ObjectSlot> m_slot;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    bool m_inWorld = false;  // false while a scene file is still being built
};

template <class T>
T* Object::addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>()));
}

template <class T>
T* Object::getComponent() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

/// The component of type T on a referenced object; nullptr when either is missing.
template <class T>
T* componentOn(const ObjectRef& ref) {
    Object* o = ref.get();
    return o ? o->getComponent<T>() : nullptr;
}

template <class C>
void Fields::operator()(const char* name, Ref<C>& ref) {
    field(name, AnyComponentRef{
                    [&ref](Object* o) {
                        C* c = o ? o->getComponent<C>() : nullptr;
                        if (o && !c) return false;
                        ref = c ? Ref<C>(o->slot(), c) : Ref<C>();
                        return true;
                    },
                    [&ref]() -> Object* { return ref.slot() ? ref.slot()->object : nullptr; },
                    &typeid(C)});
}

}  // namespace engine
