#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/UiDraw.h"

namespace engine {

class Input;

/// How one kind of immediate-mode control draws: a picture, its tint and a fixed size.
struct GuiStyle {
    std::string texture;  ///< empty: the colour alone
    Color color{1, 1, 1, 1};
    float fixedWidth = 0;   ///< pixels; 0: sized from the control's rect
    float fixedHeight = 0;  ///< pixels; 0: sized from the control's rect
};

/// The styles every immediate-mode control of a frame draws with; a
/// component may swap them before it draws.
struct GuiSkin {
    GuiStyle horizontalSlider{{}, {0.25f, 0.25f, 0.25f, 0.8f}};
    /// 0 fixed sizes: a square thumb as high as the track.
    GuiStyle horizontalSliderThumb{{}, {0.9f, 0.9f, 0.9f, 1}};
};

/// A rect of the immediate-mode GUI: pixels from the top left of the screen, y downward.
struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// The immediate-mode GUI: components call its controls from onGui(), once
/// per frame, and each control reads the frame's touches, returns its new
/// value and leaves what it draws in draws() for the renderer (on top of
/// every screen picture). Controls are told apart by the order of their
/// calls in a frame, so a frame that calls them in another order drops a drag.
class Gui {
public:
    explicit Gui(const Input& input) : m_input(input) {}

    GuiSkin skin;

    /// The world calls this before the frame's onGui() calls.
    void beginFrame();

    /// A horizontal slider over [min, max] (min at the left end): a touch
    /// that begins on the track takes it, and while that finger stays down
    /// the thumb's centre follows it, clamped to the track. Returns the value,
    /// clamped to the range.
    float horizontalSlider(GuiRect rect, float value, float min, float max);

    const std::vector<UiDraw>& draws() const { return m_draws; }

private:
    ScreenRect toScreen(GuiRect r) const;

    const Input& m_input;
    std::vector<UiDraw> m_draws;
    int m_nextControl = 0;
    struct Drag {
        int control, finger;
        bool seen;  // its control was called this frame
    };
    std::optional<Drag> m_drag;
};

}  // namespace engine
