/*
 * Copies a set of three speeds onto the movement component; a null component is ignored, so
 * callers may skip the check.
 */
#include "game/player/Posture.h"

#include "game/player/FPSControllerNEW.h"

namespace posture {

void setSpeeds(FPSControllerNEW* movement, Speeds speeds) {
    if (!movement) return;
    movement->forwardSpeed = speeds.forward;
    movement->backwardSpeed = speeds.backward;
    movement->sidestepSpeed = speeds.sidestep;
}

}  // namespace posture
