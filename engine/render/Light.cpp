#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

void Light::describe(Fields& f) {
    f("lightType", lightType);
    f("color", color);
    f("intensity", intensity);
    f("range", range);
    f("spotAngle", spotAngle);
}

float Light::attenuation(float distance) const {
    // (1 - x^2)^2 reaches zero at the range with a flat tangent, so a light's
    // edge never shows as a ring. The shader computes the same curve.
    float x = distance / std::max(range, 1e-4f);
    float a = std::clamp(1 - x * x, 0.0f, 1.0f);
    return a * a;
}

}  // namespace engine
