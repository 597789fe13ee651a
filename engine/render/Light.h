#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

/// A point or spot light. It shines from its object's position; a spot
/// points along the object's forward axis. Lights cast no shadows, so keep
/// a lamp's range inside its room. Still, opaque surfaces take a light's
/// share at their corners when the renderer merges them: a light that moves
/// or changes relights them, so keep lamps still.
class Light : public Behaviour {
public:
    enum class Type { Point, Spot };

    std::string lightType = "point";  ///< "point" or "spot"; anything else reads as point
    Color color{1, 1, 1, 1};          ///< alpha unused
    float intensity = 1;              ///< multiplies the colour [Limit: >= 0]
    float range = 10;                 ///< metres; the light fades smoothly to nothing there [Limit: > 0]
    float spotAngle = 30;             ///< full cone angle of a spot, degrees [Limit: 1..179]

    const char* typeName() const override { return "Light"; }
    void describe(Fields& f) override;

    Type type() const { return lightType == "spot" ? Type::Spot : Type::Point; }
    /// How strongly a point at `distance` metres is lit, 1 at the light and
    /// 0 from the range on, before the angle of a spot is applied.
    float attenuation(float distance) const;
};

}  // namespace engine
