/*
 * Draws Dear ImGui windows over the game's frame and edits live objects through them. SDL events
 * pass through handle(), which toggles the overlay and decides what the game may see; draw() then
 * builds and renders a whole ImGui frame. The tree and the inspector share one selection, kept as
 * an ObjectRef and resolved again with get() on each use.
 */
#include "engine/render/gl/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include "engine/core/World.h"
#include "engine/render/gl/FieldEditor.h"
#include "engine/render/gl/GlRender.h"

namespace engine {

std::unique_ptr<DevOverlay> DevOverlay::create(GlRender& gl, std::string& error) {
    IMGUI_CHECKVERSION();
    if (ImGui::GetCurrentContext()) {
        error = "a developer overlay is already running";
        return nullptr;
    }
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini left in whatever folder the game ran from
    ImGui::StyleColorsDark();
    std::unique_ptr<DevOverlay> overlay(new DevOverlay());
    if (!ImGui_ImplSDL2_InitForOpenGL(gl.sdlWindow(), gl.glContext())) {
        error = "Dear ImGui cannot use the SDL window";
        ImGui::DestroyContext();
        return nullptr;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "Dear ImGui cannot use the OpenGL context";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return nullptr;
    }
    return overlay;
}

DevOverlay::~DevOverlay() {
    // Both backends keep their state in the ImGui context, so it goes last. The OpenGL shutdown
    // deletes GL objects, so the renderer's GL context must still exist and be current here.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DevOverlay::setVisible(bool on) {
    m_visible = on;
    // Typing goes to the overlay's text fields only while it shows.
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void DevOverlay::select(Object* object) {
    m_selected = object ? object->ref() : ObjectRef();
}

bool DevOverlay::handle(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
        // A held key sends repeated key-downs; they are swallowed too, but toggling on them would
        // make the overlay flicker.
        if (!e.key.repeat) setVisible(!m_visible);
        return true;
    }
    if (!m_visible) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    // ImGui works out these capture flags in NewFrame, so they reflect the windows as of the last
    // drawn frame.
    const ImGuiIO& io = ImGui::GetIO();
    // Releases always reach the game, so nothing it holds stays held.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void DevOverlay::objectTree(Object& o) {
    // Every row uses the same widget labels, so the object's address keeps their IDs apart, even
    // for siblings with equal names.
    ImGui::PushID(&o);
    bool active = o.activeSelf();
    if (ImGui::Checkbox("##active", &active)) o.setActive(active);
    ImGui::SameLine();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (m_selected.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.active()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyle().Colors[ImGuiCol_TextDisabled]);
    bool open = ImGui::TreeNodeEx("##node", flags, "%s", o.name.c_str());
    if (!o.active()) ImGui::PopStyleColor();
    // Tests the tree node just submitted, so it must come before the children are drawn. A click
    // on the arrow only opens or closes the row.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) select(&o);
    if (open) {
        for (Object* child : o.children()) objectTree(*child);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DevOverlay::inspector(Object& o) {
    ImGui::TextUnformatted(o.path().c_str());
    ImGui::InputText("name", &o.name);
    ImGui::InputText("tag", &o.tag);
    ImGui::InputInt("layer", &o.layer);
    Vec3 position = o.localPosition();
    // DragFloat3 writes three consecutive floats starting at x. At 0.01 per pixel, a 100 pixel
    // drag moves the object by 1.
    if (ImGui::DragFloat3("position", &position.x, 0.01f)) o.setLocalPosition(position);
    Vec3 euler = o.localEulerAngles();
    if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) o.setLocalEulerAngles(euler);
    Vec3 scale = o.localScale();
    if (ImGui::DragFloat3("scale", &scale.x, 0.01f)) o.setLocalScale(scale);
    // Picking a reference changes only m_selected; this pass finishes with the old object, and the
    // next frame shows the new one.
    FieldEditor fields([this](Object* target) { select(target); });
    for (auto& c : o.components()) {
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(c->typeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = c->enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c->setEnabled(enabled);
            // The widgets write straight into the component's fields, so fieldsWritten() follows
            // on every frame the header is open, edited or not.
            c->describe(fields);
            c->fieldsWritten();
        }
        ImGui::PopID();
    }
}

void DevOverlay::draw(World& world) {
    if (!m_visible) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({340, 520}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Objects")) {
        // A copy: a checkbox may switch objects, and with them what the world lists.
        std::vector<Object*> roots;
        for (auto& o : world.objects())
            if (!o->parent() && !o->destroyed()) roots.push_back(o.get());
        for (Object* o : roots) objectTree(*o);
    }
    // Begin returns false for a collapsed window, yet End must still be called.
    ImGui::End();
    // Resolved after the tree, so a click there shows in the inspector within the same frame.
    if (Object* o = m_selected.get()) {
        // The tree starts at x 10 and is 340 wide, so 360 leaves a gap of 10.
        ImGui::SetNextWindowPos({360, 10}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize({420, 520}, ImGuiCond_FirstUseEver);
        bool open = true;
        if (ImGui::Begin("Inspector", &open)) inspector(*o);
        ImGui::End();
        if (!open) select(nullptr);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
