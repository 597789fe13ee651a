/*
 * Springs the trap on the first touch that begins on it: beartrapOK is set before the pictures
 * swap and the sound plays, and from then on update() returns at once.
 */
#include "game/menus/clickBeartrapMenu.h"

#include "game/frame/ButtonClicks.h"
#include "game/frame/Switch.h"
#include "game/frame/TouchButton.h"

void clickBeartrapMenu::describe(engine::Fields& f) {
    f("beartrapOpen", beartrapOpen);
    f("beartrapClose", beartrapClose);
    f("SoundHolder", SoundHolder);
    f("beartrapOK", beartrapOK);
}

void clickBeartrapMenu::update() {
    if (beartrapOK || touchButton::touchesOn(*this, engine::TouchPhase::Began) == 0) return;
    beartrapOK = true;
    setActive(beartrapClose, true);
    if (auto* clicks = engine::componentOn<ButtonClicks>(SoundHolder)) clicks->beartrap();
    setActive(beartrapOpen, false);
}
