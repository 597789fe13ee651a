// The overlay's field editor writes into the component's own fields, and
// showing them changes nothing. Dear ImGui runs here without a window.
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/Behaviour.h"
#include "engine/render/gl/FieldEditor.h"

using namespace engine;

namespace {

class Tuning : public Behaviour {
public:
    int count = 3;
    std::string label = "lamp";
    bool on = true;
    float speed = 1.5f;
    Vec3 offset{1, 2, 3};
    Color tint{0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<std::string> names{"Nav1", "Nav2"};
    ObjectRef target;
    const char* typeName() const override { return "Tuning"; }
    void describe(Fields& f) override {
        f("count", count);
        f("label", label);
        f("on", on);
        f("speed", speed);
        f("offset", offset);
        f("tint", tint);
        f("names", names);
        f("target", target);
    }
};

// One ImGui frame over the component; `focusField` puts the keyboard on the nth field first.
struct Editor {
    Editor() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {800, 600};
        io.DeltaTime = 1.0f / 60;
        unsigned char* pixels;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~Editor() { ImGui::DestroyContext(); }
    void frame(Tuning& t, bool focusFirst = false) {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        FieldEditor fields([](Object*) {});
        if (focusFirst) ImGui::SetKeyboardFocusHere();
        t.describe(fields);
        ImGui::End();
        ImGui::Render();
    }
};

}  // namespace

TEST(FieldEditor, ShowingFieldsLeavesThemAsTheyWere) {
    Editor e;
    Tuning t;
    for (int i = 0; i < 3; ++i) e.frame(t);
    EXPECT_EQ(t.count, 3);
    EXPECT_EQ(t.label, "lamp");
    EXPECT_TRUE(t.on);
    EXPECT_FLOAT_EQ(t.speed, 1.5f);
    EXPECT_EQ(t.offset, (Vec3{1, 2, 3}));
    EXPECT_EQ(t.tint, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(t.names, (std::vector<std::string>{"Nav1", "Nav2"}));
}

TEST(FieldEditor, TypingIntoAFieldWritesTheComponent) {
    Editor e;
    Tuning t;
    e.frame(t, true);  // the first field, count, takes the keyboard
    e.frame(t);
    ImGui::GetIO().AddInputCharacter('7');
    e.frame(t);
    e.frame(t);
    EXPECT_EQ(t.count, 7) << "the typed number replaces the shown one";
    EXPECT_EQ(t.label, "lamp") << "only the focused field changes";
}
