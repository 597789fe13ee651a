#pragma once
#include <functional>

#include "engine/core/Fields.h"

namespace engine {

/// Shows a component's fields as Dear ImGui widgets, inside an ImGui frame:
/// bool, int, float, text, Vec3, colour and text lists can be edited in
/// place; references show the path of what they point at, with a button
/// that hands the object to `pick`.
class FieldEditor : public Fields {
public:
    explicit FieldEditor(std::function<void(Object*)> pick) : m_pick(std::move(pick)) {}

    void field(const char* name, bool& v) override;
    void field(const char* name, int& v) override;
    void field(const char* name, float& v) override;
    void field(const char* name, std::string& v) override;
    void field(const char* name, Vec3& v) override;
    void field(const char* name, std::vector<std::string>& v) override;
    void field(const char* name, Color& v) override;
    void field(const char* name, ObjectRef& v) override;
    void field(const char* name, TemplateRef& v) override;
    void field(const char* name, AnyComponentRef v) override;

private:
    void reference(const char* name, Object* target);
    std::function<void(Object*)> m_pick;
};

}  // namespace engine
