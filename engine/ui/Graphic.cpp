/*
 * Places a picture from its anchor and scaled inset, and doubles the tint of a ScreenPicture.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void Graphic::describe(Fields& f) {
    f("texture", texture);
    f("color", color);
    f("insetX", insetX);
    f("insetY", insetY);
    f("width", width);
    f("height", height);
    f("order", order);
}

// On a 1280x720 screen, anchor.x 0.5 and insetX -50 give x = 590; at 2560x1440 both parts double
// to 1180.
ScreenRect Graphic::screenRect(int screenWidth, int screenHeight) const {
    Vec3 anchor = object().position();
    float s = static_cast<float>(screenHeight) / kReferenceHeight;
    return {anchor.x * static_cast<float>(screenWidth) + insetX * s,
            anchor.y * static_cast<float>(screenHeight) + insetY * s, width * s, height * s};
}

Color ScreenPicture::drawnColor() const {
    auto twice = [](float v) { return std::min(1.0f, 2.0f * v); };
    return {twice(color.r), twice(color.g), twice(color.b), twice(color.a)};
}

}  // namespace engine
