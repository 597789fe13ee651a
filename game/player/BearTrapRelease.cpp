/*
 * Two components share the work of freeing the player by writing each other's flags. seeBearTrap
 * casts the look ray, shows the button and raises seeTrap; that lets removeBeartrap read touches
 * and report a hold through destroyTrap. While both the look and the hold last, fillBar() fills
 * the shared bar, and at 1 freePlayer() destroys the trap and restores walking. Looking at the
 * floor or at nothing cancels the hold.
 */
#include "game/player/BearTrapRelease.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/frame/Switch.h"
#include "game/frame/TouchButton.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Posture.h"

namespace {
constexpr float kReach = 5;        // units the look ray reaches
constexpr float kFillRate = 0.5f;  // of the bar per second held: two seconds free him
constexpr float kDrainRate = 1;    // of the bar per second let go
}  // namespace

void seeBearTrap::describe(engine::Fields& f) {
    f("layerMask", layerMask);
    f("button", button);
    f("removeBar", removeBar);
    f("SeeRay", SeeRay);
    f("destroyTrap", destroyTrap);
    f("playerTaken", playerTaken);
    f("player", player);
    f("joystick", joystick);
    f("crawlButton", crawlButton);
    f("allBedButtons", allBedButtons);
    f("removeBeartrapSound", removeBeartrapSound);
}

void seeBearTrap::created() {
    // The default 256 is bit 8 alone, so the inverted mask keeps all the other layers. The field
    // is changed in place: inverting it twice would bring back the first mask.
    layerMask = ~layerMask;
}

void seeBearTrap::update() {
    engine::Object* ray = SeeRay.get();
    auto* physics = engine::PhysicsWorld::of(world());
    if (playerTaken || !ray || !physics) return;
    auto hit = physics->raycast(ray->position(), ray->forward(), kReach, static_cast<std::uint32_t>(layerMask));
    if (!hit) {
        hideButton();
        return;
    }
    // A hit with some other tag changes nothing: the button, seeTrap and destroyTrap stay as they
    // were.
    const std::string& tag = hit->object->tag;
    if (tag == "BearTrapActivated")
        fillBar(*hit->object);
    else if (tag == "golv")
        hideButton();
}

void seeBearTrap::fillBar(engine::Object& trap) {
    if (button) button->setEnabled(true);
    auto* release = button ? button->object().getComponent<removeBeartrap>() : nullptr;
    // Raised before the hold is tested, because removeBeartrap ignores touches until seeTrap is
    // set.
    if (release) release->seeTrap = true;
    if (!destroyTrap || !removeBar) return;
    // A 0.02 s frame adds 0.01, so an empty bar takes 100 such frames.
    removeBar->fillAmount = std::min(1.0f, removeBar->fillAmount + kFillRate * world().time().deltaTime);
    if (removeBar->fillAmount < 1) return;
    removeBar->fillAmount = 0;
    freePlayer(trap);
    if (release) release->seeTrap = false;
}

void seeBearTrap::freePlayer(engine::Object& trap) {
    world().destroy(&trap);
    posture::setSpeeds(engine::componentOn<FPSControllerNEW>(player), posture::kWalking);
    setActive(joystick, true);
    setActive(crawlButton, true);
    setActive(allBedButtons, true);
    if (auto* cc = engine::componentOn<engine::CharacterController>(player)) cc->setHeight(posture::kStandingHeight);
    if (button) button->setEnabled(false);
    destroyTrap = false;
    if (auto* source = object().getComponent<engine::AudioSource>(); source && !removeBeartrapSound.empty())
        source->playOneShot(removeBeartrapSound, 1);
}

void seeBearTrap::hideButton() {
    if (button) {
        if (auto* release = button->object().getComponent<removeBeartrap>()) release->seeTrap = false;
        button->setEnabled(false);
    }
    destroyTrap = false;
}

void removeBeartrap::describe(engine::Fields& f) {
    f("removeBar", removeBar);
    f("PressButton", PressButton);
    f("rayHolder", rayHolder);
    f("seeTrap", seeTrap);
    f("playerTaken", playerTaken);
}

void removeBeartrap::created() {
    if (removeBar) removeBar->fillAmount = 0;
}

void removeBeartrap::update() {
    if (playerTaken) return;
    if (!seeTrap) {
        if (removeBar) removeBar->fillAmount = 0;
        return;
    }
    // Remembered so that destroyTrap is written on a change of the hold or under a still finger.
    // Writing it each frame would undo the cancel in hideButton() while PressButton stayed true.
    const bool wasPressed = PressButton;
    touchButton::holdFrame(*this, PressButton);
    // The look ray fills the bar while this button is held; a hold the look cancelled starts again with a still finger.
    if (auto* look = engine::componentOn<seeBearTrap>(rayHolder);
        look && (PressButton != wasPressed || touchButton::touchesOn(*this, engine::TouchPhase::Stationary) > 0))
        look->destroyTrap = PressButton;
    // Let go at 0.8, the bar is empty after 0.8 s, twice as fast as it filled.
    if (!PressButton && removeBar)
        removeBar->fillAmount = std::max(0.0f, removeBar->fillAmount - kDrainRate * world().time().deltaTime);
}

void removeBeartrap::setPlayerTaken(bool taken) {
    // Each update() tests its own copy of the flag, so both must change together.
    playerTaken = taken;
    if (auto* look = engine::componentOn<seeBearTrap>(rayHolder)) look->playerTaken = taken;
}
