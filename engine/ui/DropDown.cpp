/*
 * Turns touches into a chosen option and builds the draw lists for the box and the open list.
 * update() passes a touch to optionAt() and the result to select(), which stores the index and
 * runs the listeners. Picking and drawing both take their rows from optionRect(), so a row reacts
 * exactly where it is drawn.
 */
#include "engine/ui/DropDown.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
// Caption and labels start this far in from the left, pixels of a 720-high screen.
constexpr float kTextInset = 10;
}  // namespace

void DropDown::describe(Fields& f) {
    Graphic::describe(f);
    f("options", options);
    f("value", value);
    f("expanded", expanded);
    f("textColor", textColor);
    f("fontSize", fontSize);
    f("itemHeight", itemHeight);
    f("listTexture", listTexture);
    f("listColor", listColor);
    f("selectedColor", selectedColor);
}

void DropDown::update() {
    const Input& in = world().input();
    for (const Touch& t : in.touches()) {
        if (t.phase != TouchPhase::Began) continue;
        // The state is read anew for each touch, so of two that begin in one frame the first can
        // open the list and the second pick from it.
        if (!expanded) {
            expanded = hitTest(t.x, t.y, in.screenWidth, in.screenHeight);
            continue;
        }
        int picked = optionAt(t.x, t.y, in.screenWidth, in.screenHeight);
        // Closed before select(), so listeners already see expanded as false. A miss is -1, which
        // select() ignores.
        expanded = false;
        select(picked);
    }
}

void DropDown::select(int index) {
    if (index < 0 || index >= static_cast<int>(options.size()) || index == value) return;
    value = index;
    for (const Listener& l : m_listeners)
        if (l.owner) l.run(index);
}

void DropDown::onValueChanged(Behaviour& owner, std::function<void(int)> run) {
    m_listeners.push_back({owner.object().ref(), std::move(run)});
}

// Option 0 is the top row either way. With three rows of 40 and a box 40 high, box.y = 300 puts
// option 0 at y = 260 and option 2 at 180; box.y = 100 lacks the 120 needed, so they go to 220 and
// 140.
ScreenRect DropDown::optionRect(int index, int sw, int sh) const {
    ScreenRect box = screenRect(sw, sh);
    float row = itemHeight > 0 ? itemHeight * static_cast<float>(sh) / kReferenceHeight : box.h;
    float n = static_cast<float>(options.size());
    float i = static_cast<float>(index);
    // Below the box when the whole list fits on the screen there, else above it.
    if (box.y - n * row >= 0) return {box.x, box.y - (i + 1) * row, box.w, row};
    return {box.x, box.y + box.h + (n - 1 - i) * row, box.w, row};
}

int DropDown::optionAt(float px, float py, int sw, int sh) const {
    // contains() includes the edges, so on a border shared by two rows the lower index wins.
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (optionRect(i, sw, sh).contains(px, py)) return i;
    return -1;
}

std::vector<UiDraw> DropDown::draws(int sw, int sh, bool list) const {
    const float s = static_cast<float>(sh) / kReferenceHeight;
    auto label = [&](ScreenRect r, int option) {
        return UiDraw::textLine({r.x + kTextInset * s, r.y, r.w - kTextInset * s, r.h},
                                options[static_cast<std::size_t>(option)], textColor, fontSize * s);
    };
    // Guards the caption's lookup in options, since value may be out of range.
    const bool valid = value >= 0 && value < static_cast<int>(options.size());
    std::vector<UiDraw> out;
    if (!list) {
        ScreenRect box = screenRect(sw, sh);
        out.push_back(UiDraw::picture(box, texture, drawnColor()));
        if (valid) out.push_back(label(box, value));
        return out;
    }
    if (!expanded) return out;
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        ScreenRect r = optionRect(i, sw, sh);
        out.push_back(UiDraw::picture(r, listTexture, i == value ? selectedColor : listColor));
        out.push_back(label(r, i));
    }
    return out;
}

}  // namespace engine
