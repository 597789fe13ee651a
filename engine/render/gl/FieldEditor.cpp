/*
 * Turns each field a component reports into one ImGui widget bound to the field's own memory, so
 * an edit lands in the component at once. The overload picks the widget by type; object and
 * component references share one row whose button passes the target to the callback given at
 * construction. Calls belong inside an open ImGui window, between NewFrame and Render.
 */
#include "engine/render/gl/FieldEditor.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/Object.h"

namespace engine {

void FieldEditor::field(const char* name, bool& v) {
    ImGui::Checkbox(name, &v);
}
void FieldEditor::field(const char* name, int& v) {
    ImGui::InputInt(name, &v);
}
void FieldEditor::field(const char* name, float& v) {
    ImGui::DragFloat(name, &v, 0.01f);
}
void FieldEditor::field(const char* name, std::string& v) {
    ImGui::InputText(name, &v);
}
void FieldEditor::field(const char* name, Vec3& v) {
    // The widget edits three floats starting at x, so Vec3 must keep x, y and z next to each
    // other.
    ImGui::DragFloat3(name, &v.x, 0.01f);
}
void FieldEditor::field(const char* name, Color& v) {
    ImGui::ColorEdit4(name, &v.r, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaBar);
}

void FieldEditor::field(const char* name, std::vector<std::string>& v) {
    if (!ImGui::TreeNode(name, "%s (%zu)", name, v.size())) return;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The items share one hidden label, so the index tells them apart.
        ImGui::PushID(static_cast<int>(i));
        ImGui::InputText("##item", &v[i]);
        ImGui::PopID();
    }
    ImGui::TreePop();
}

void FieldEditor::reference(const char* name, Object* target) {
    ImGui::PushID(name);
    ImGui::TextUnformatted(name);
    ImGui::SameLine();
    if (!target) {
        ImGui::TextDisabled("(none)");
    } else if (ImGui::SmallButton(target->path().c_str())) {
        m_pick(target);
    }
    ImGui::PopID();
}

void FieldEditor::field(const char* name, ObjectRef& v) {
    reference(name, v.get());
}
void FieldEditor::field(const char* name, AnyComponentRef v) {
    // The target function itself may be empty, so it is tested before it is called.
    reference(name, v.target ? v.target() : nullptr);
}
void FieldEditor::field(const char* name, TemplateRef& v) {
    ImGui::Text("%s: template %s", name, v ? v.name.c_str() : "(none)");
}

}  // namespace engine
