/*
 * Lets the player drag the look sensitivity and passes it to saveSensitivityData. onGui changes
 * hSliderValue, and update hands it on when it differs from m_handedOn, so an unmoved slider
 * writes nothing.
 */
#include "game/menus/SensitivitySlider.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Gui.h"
#include "game/frame/saveSensitivityData.h"

void SensitivitySlider::describe(engine::Fields& f) {
    f("hSliderValue", hSliderValue);
    f("style", style);
    f("style1", style1);
}

void SensitivitySlider::created() {
    engine::SettingsStore& s = world().settings();
    hSliderValue = static_cast<float>(saveSensitivityData::stored(s));
    saveSensitivityData::set(s, hSliderValue);
    m_handedOn = hSliderValue;
}

void SensitivitySlider::update() {
    if (hSliderValue == m_handedOn) return;
    saveSensitivityData::set(world().settings(), hSliderValue);
    m_handedOn = hSliderValue;
}

void SensitivitySlider::onGui(engine::Gui& gui) {
    gui.skin.horizontalSlider.texture = style;
    gui.skin.horizontalSliderThumb.texture = style1;
    gui.skin.horizontalSliderThumb.fixedWidth = m_thumbWidth;
    const engine::Input& in = world().input();
    // A 1280 by 720 screen gives halves of 640 and 360, and so a track starting at 441.6, 360 that
    // is about 389 wide and 37 high.
    const auto w2 = static_cast<float>(in.screenWidth / 2), h2 = static_cast<float>(in.screenHeight / 2);
    hSliderValue = gui.horizontalSlider({w2 * 0.69f, h2, w2 * 0.60733f, h2 * 0.10241f}, hSliderValue, 10, 600);
    m_thumbWidth = w2 * 0.06f;
}
