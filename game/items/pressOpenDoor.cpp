/*
 * Turns each frame's ended touches on this button into one request to openDoors, clearing its
 * playSound as well.
 */
#include "game/items/pressOpenDoor.h"

#include "game/frame/TouchButton.h"
#include "game/world/openDoors.h"

void pressOpenDoor::update() {
    if (touchButton::touchesOn(*this, engine::TouchPhase::Ended) == 0) return;
    if (auto* doors = engine::componentOn<openDoors>(doorScriptHolder)) {
        doors->openTheDoor = true;
        doors->playSound = false;
    }
}
