/*
 * Guides the player at a hole that a plank can cover. While he is in the volume, highlightIfHeld
 * reads his pickUp, shows or hides the highlight and writes the same answer back to the pickUp.
 * Entering without a plank may start the hint instead. A second behaviour sets, for each collider
 * that enters, whether it passes through.
 */
#include "game/world/PlankHole.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Switch.h"
#include "game/frame/Tags.h"
#include "game/items/pickUp.h"

void placePlanka::describe(engine::Fields& f) {
    f("holdingPlanka", holdingPlanka);
    f("highlightPlanka", highlightPlanka);
    f("holeOpen", holeOpen);
    f("startText", startText);
    f("PlaceButton", PlaceButton);
    f("text", text);
}

bool placePlanka::highlightIfHeld(bool showButton) {
    auto* hands = engine::componentOn<pickUp>(holdingPlanka);
    const bool held = hands && hands->item(items::Planka).held;
    setActive(highlightPlanka, held);
    if (hands) hands->plankaHighlighted = held;
    // The button is switched on here and off in onTriggerExit.
    if (held && showButton) setActive(PlaceButton, true);
    return held;
}

void placePlanka::onTriggerEnter(engine::Collider& other) {
    if (!isPlayer(other) || highlightIfHeld(true)) return;
    if (world().findWithTag("plankawalk") && holeOpen && !startText) {
        // Set before the routine starts, so coming back during the 3 s wait cannot start a second
        // hint.
        startText = true;
        startRoutine(hint());
    }
}

void placePlanka::onTriggerStay(engine::Collider& other) {
    // Repeated while he stays, so picking up a plank inside the volume brings up the highlight.
    if (isPlayer(other)) highlightIfHeld(true);
}

void placePlanka::onTriggerExit(engine::Collider& other) {
    if (!isPlayer(other)) return;
    setActive(highlightPlanka, false);
    if (auto* hands = engine::componentOn<pickUp>(holdingPlanka)) hands->plankaHighlighted = false;
    setActive(PlaceButton, false);
}

engine::Routine placePlanka::hint() {
    co_await engine::seconds(3);
    setActive(text, true);
    co_await engine::seconds(3);
    setActive(text, false);
}

void plankaHitSpot::onTriggerEnter(engine::Collider& other) {
    auto* physics = engine::PhysicsWorld::of(world());
    auto* own = object().getComponent<engine::Collider>();
    if (physics && own) physics->ignoreCollision(*own, other, isPlayer(other));
}
