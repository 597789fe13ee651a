#pragma once
#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Liveness cell shared by an object and every reference to it; the world
/// clears it when the object is removed, so old references read as missing.
struct ObjectSlot {
    Object* object = nullptr;
};

/// Reference to an object, or to a component of type T on it. Reads as
/// missing (nullptr) once the object has been removed from the world.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::shared_ptr<ObjectSlot> slot, T* target) : m_slot(std::move(slot)), m_target(target) {}
    /// A reference to a component is also one to any of its base types.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : m_slot(other.slot()), m_target(other.rawTarget()) {}

    T* get() const { return m_slot && m_slot->object ? m_target : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }
    const std::shared_ptr<ObjectSlot>& slot() const { return m_slot; }
    T* rawTarget() const { return m_target; }

private:
    std::shared_ptr<ObjectSlot> m_slot;
    T* m_target = nullptr;
};

using ObjectRef = Ref<Object>;

}  // namespace engine
