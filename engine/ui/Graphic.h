#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  ///< pixels, origin bottom left
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

/// A flat picture in screen space. Its object's position is the anchor in
/// viewport units (0..1 across the screen); the inset is in pixels of a
/// 1280x720 screen and scales with the screen height, so layouts survive
/// a resized window.
class Graphic : public Behaviour {
public:
    static constexpr float kReferenceHeight = 720;

    std::string texture;
    Color color{0.5f, 0.5f, 0.5f, 0.5f};
    float insetX = 0, insetY = 0, width = 100, height = 100;
    int order = 0;  ///< higher draws later, on top

    void describe(Fields& f) override;
    ScreenRect screenRect(int screenWidth, int screenHeight) const;
    /// Whether a screen point in pixels lies on the picture.
    bool hitTest(float px, float py, int screenWidth, int screenHeight) const {
        return screenRect(screenWidth, screenHeight).contains(px, py);
    }
    /// Colour as drawn over the texture, alpha 0..1.
    virtual Color drawnColor() const = 0;
};

/// The game's screen picture: its colour is a 2x tint, so 0.5 draws the
/// texture as it is and alpha 0.5 is fully opaque.
class ScreenPicture : public Graphic {
public:
    const char* typeName() const override { return "ScreenPicture"; }
    Color drawnColor() const override;
};

/// A canvas image: plain colour and alpha.
class UiImage : public Graphic {
public:
    UiImage() { color = {1, 1, 1, 1}; }
    const char* typeName() const override { return "UiImage"; }
    Color drawnColor() const override { return color; }
};

}  // namespace engine
