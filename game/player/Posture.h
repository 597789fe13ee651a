#pragma once
#include "engine/core/Math.h"

class FPSControllerNEW;

/// The player's body in its three postures. The capsule grows and shrinks
/// around its centre, the player object's own position.
namespace posture {

constexpr float kStandingHeight = 2.76f;  ///< capsule, end to end
constexpr float kCrouchedHeight = 1.8f;
constexpr float kTrappedHeight = 2.31f;
constexpr engine::Vec3 kStandingHead{0, 0.786f, 0};  ///< head's local position
constexpr engine::Vec3 kCrouchedHead{0, 0.016f, 0};

/// Forward, backward and sidestep speeds in units per second.
struct Speeds {
    float forward, backward, sidestep;
};
constexpr Speeds kWalking{5, 4, 5};
constexpr Speeds kCrouching{1, 1, 1};

void setSpeeds(FPSControllerNEW* movement, Speeds speeds);

}  // namespace posture
