/*
 * Adds up frame time while textOnOff is raised, then hides the picture and zeroes the timer;
 * raising the flag again meanwhile does not extend the time.
 */
#include "game/days/VexmorGoneText.h"

#include "engine/core/World.h"

void VexmorGoneText::update() {
    if (!textOnOff) return;
    if (auto* t = text.get()) t->setEnabled(true);
    timer += world().time().deltaTime;
    if (timer > 5) {
        textOnOff = false;
        timer = 0;
        if (auto* t = text.get()) t->setEnabled(false);
    }
}
