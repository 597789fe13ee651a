/*
 * Cuts a rect and its texture coordinates by the same fraction, which keeps the picture's scale.
 */
#include "engine/ui/FillBar.h"

#include <algorithm>

namespace engine {

void FillBar::describe(Fields& f) {
    f("fillAmount", fillAmount);
    f("fillOrigin", fillOrigin);
}

FillBar::Region FillBar::crop(const ScreenRect& full) const {
    float a = std::clamp(fillAmount, 0.0f, 1.0f);
    Region r{full};
    // With fillAmount 0.25, x = 100 and w = 200 become x = 250, w = 50 and u0 = 0.75. Unknown
    // origins fill from the left.
    if (fillOrigin == "right") {
        r.rect.x = full.x + full.w * (1 - a);
        r.rect.w = full.w * a;
        r.u0 = 1 - a;
    } else if (fillOrigin == "bottom") {
        r.rect.h = full.h * a;
        r.v1 = a;
    } else if (fillOrigin == "top") {
        r.rect.y = full.y + full.h * (1 - a);
        r.rect.h = full.h * a;
        r.v0 = 1 - a;
    } else {
        r.rect.w = full.w * a;
        r.u1 = a;
    }
    return r;
}

}  // namespace engine
