#pragma once
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Behaviour;
class Object;

/// A template object kept outside the scene, named by its template name.
struct TemplateRef {
    std::string name;
    explicit operator bool() const { return !name.empty(); }
};

/// Reference to a component of some type, seen without its type: how the
/// loader and the script driver reach a Ref<T> field.
struct AnyComponentRef {
    std::function<bool(Object*)> assign;   // false when the object lacks the component
    std::function<Object*()> target;
    const std::type_info* type;
};

/// Visitor over a component's declared fields and operations. A component
/// lists them once in describe(); the scene loader, the script driver and
/// the developer tools all walk that one list.
class Fields {
public:
    virtual ~Fields() = default;

    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, float& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, Vec3& v) = 0;
    virtual void field(const char* name, std::vector<std::string>& v) = 0;
    virtual void field(const char* name, Color& v) = 0;
    virtual void field(const char* name, ObjectRef& v) = 0;
    virtual void field(const char* name, TemplateRef& v) = 0;
    virtual void field(const char* name, AnyComponentRef v) = 0;
    /// An operation without arguments that the script driver can call.
    virtual void method(const char* /*name*/, const std::function<void()>& /*run*/) {}

    template <class T>
    void operator()(const char* name, T& v) { field(name, v); }
    void operator()(const char* name, ObjectRef& v) { field(name, v); }

    template <class C>
    void operator()(const char* name, Ref<C>& ref);
};

}  // namespace engine
