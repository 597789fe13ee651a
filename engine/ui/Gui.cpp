/*
 * Runs a slider without keeping its value: the caller passes it in and gets the new one back.
 * Between frames only m_drag persists, tying a finger to a control number. beginFrame() must run
 * before the frame's controls, as it restarts the numbering and drops a drag whose control was not
 * called.
 */
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

void Gui::beginFrame() {
    m_draws.clear();
    m_nextControl = 0;
    // A control that was not drawn last frame has gone from the screen with its drag.
    if (m_drag && !m_drag->seen) m_drag.reset();
    if (m_drag) m_drag->seen = false;
}

// Flips y: on a 720-high screen, y = 10 with height 30 gets its bottom edge at 680.
ScreenRect Gui::toScreen(GuiRect r) const {
    return {r.x, static_cast<float>(m_input.screenHeight) - r.y - r.height, r.width, r.height};
}

float Gui::horizontalSlider(GuiRect rect, float value, float min, float max) {
    const int control = m_nextControl++;
    const ScreenRect track = toScreen(rect);
    const GuiStyle& thumbStyle = skin.horizontalSliderThumb;
    const float thumbWidth = std::min(thumbStyle.fixedWidth > 0 ? thumbStyle.fixedWidth : rect.height, rect.width);
    // Kept above zero, as valueAt divides by it even when the thumb fills the track.
    const float travel = std::max(track.w - thumbWidth, 1e-6f);
    auto valueAt = [&](float x) {
        float f = std::clamp((x - track.x - thumbWidth / 2) / travel, 0.0f, 1.0f);
        return min + f * (max - min);
    };

    bool held = false;
    for (const Touch& t : m_input.touches()) {
        const bool lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (m_drag && m_drag->control == control && m_drag->finger == t.fingerId) {
            value = valueAt(t.x);
            held = !lifted;
        } else if (!m_drag && t.phase == TouchPhase::Began && track.contains(t.x, t.y)) {
            m_drag = Drag{control, t.fingerId, true};
            value = valueAt(t.x);
            held = true;
        }
    }
    if (m_drag && m_drag->control == control) {
        // held is also false when the finger is missing from this frame's touches, so the drag
        // cannot outlive it.
        if (held)
            m_drag->seen = true;
        else
            m_drag.reset();  // lifted, or the finger is gone
    }
    // min may exceed max for a reversed slider, but std::clamp needs its bounds in order.
    value = std::clamp(value, std::min(min, max), std::max(min, max));

    const float f = max != min ? (value - min) / (max - min) : 0;
    const float thumbHeight = thumbStyle.fixedHeight > 0 ? thumbStyle.fixedHeight : rect.height;
    const ScreenRect thumb{track.x + f * (track.w - thumbWidth), track.y + (track.h - thumbHeight) / 2, thumbWidth,
                           thumbHeight};
    m_draws.push_back(UiDraw::picture(track, skin.horizontalSlider.texture, skin.horizontalSlider.color));
    m_draws.push_back(UiDraw::picture(thumb, thumbStyle.texture, thumbStyle.color));
    return value;
}

}  // namespace engine
