/*
 * Polls both movement axes and starts or stops the footsteps; any nonzero value counts, with no
 * dead zone applied here.
 */
#include "game/player/InputController.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/player/Footsteps.h"

void InputController::update() {
    auto* steps = engine::componentOn<Footsteps>(footstepScriptHolder);
    if (!steps) return;
    const engine::Input& input = world().input();
    if (input.axis("Vertical") != 0 || input.axis("Horizontal") != 0)
        steps->walk();
    else
        steps->stopwalk();
}
