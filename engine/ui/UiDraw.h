#pragma once
#include <string>

#include "engine/ui/Text.h"

namespace engine {

/// One thing a widget asks the renderer to draw in screen space: a picture
/// (its texture tinted by its colour) or a label (a line of text,
/// left-aligned and centred in the rect's height). The null renderer draws
/// nothing, so tests read these lists instead.
struct UiDraw {
    ScreenRect rect;      ///< pixels, origin bottom left
    std::string texture;  ///< pictures; empty draws the colour alone
    Color color;          ///< as drawn, alpha 0..1
    bool label = false;
    std::string text;    ///< labels
    float fontSize = 0;  ///< labels: height in pixels

    static UiDraw picture(ScreenRect r, std::string texture, Color c) {
        return {r, std::move(texture), c, false, {}, 0};
    }
    static UiDraw textLine(ScreenRect r, std::string text, Color c, float size) {
        return {r, {}, c, true, std::move(text), size};
    }
};

}  // namespace engine
