/*
 * Shows and hides the bed's button as the player enters and leaves the volume.
 */
#include "game/player/bedTrigger.h"

#include "game/frame/Switch.h"
#include "game/frame/Tags.h"
#include "game/player/HideButtons.h"

void bedTrigger::onTriggerEnter(engine::Collider& other) {
    if (isPlayer(other)) setActive(button, true);
}

void bedTrigger::onTriggerExit(engine::Collider& other) {
    if (!isPlayer(other)) return;
    auto* hide = engine::componentOn<HideButton>(button);
    // While he hides, the button is his way out.
    if (hide && hide->PlayerHiding) return;
    setActive(button, false);
}
