#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Shows only part of the Graphic on the same object, like a progress or
/// health bar: fillAmount of its rect, from the chosen edge. The picture is
/// cropped, not squeezed. Hit tests still use the whole rect.
class FillBar : public Behaviour {
public:
    float fillAmount = 1;           ///< 0..1; values outside draw as the nearest bound
    std::string fillOrigin = "left";  ///< "left", "right", "bottom" or "top": the edge that stays

    const char* typeName() const override { return "FillBar"; }
    void describe(Fields& f) override;

    /// The drawn part of a rect and the matching part of the texture.
    struct Region {
        ScreenRect rect;                     ///< pixels, origin bottom left
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  ///< texture coordinates, origin bottom left
    };
    Region crop(const ScreenRect& full) const;
};

}  // namespace engine
