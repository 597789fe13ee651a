#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// The look-sensitivity slider (10 to 600), drawn with the immediate-mode
/// GUI in the middle of the screen. The look reads the value at once.
class SensitivitySlider : public engine::Behaviour {
public:
    float hSliderValue = 150;
    std::string style, style1;  ///< textures of the track and of the thumb

    const char* typeName() const override { return "SensitivitySlider"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
    void onGui(engine::Gui& gui) override;

private:
    float m_handedOn = 0;
    float m_thumbWidth = 0;  // applies from the next drawing on
};
