/*
 * Runs six hiding places through one shared toggle; the constructors supply just the names, enemy
 * flags, angles and sounds that differ. A finger lifted from the button makes update() call
 * enter() or leave(), chosen by PlayerHiding, and those two swap the player and the view, move the
 * lid, set the enemy's flags, switch the controls and play a sound. Missing enemy, camera, lid or
 * sound objects are skipped, so the rest of the switch still happens. leaveHidingPlace() is the
 * outside way to reset the state.
 */
#include "game/player/HideButtons.h"

#include "game/audio/soundEffects.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/Switch.h"
#include "game/frame/TouchButton.h"

namespace {
using E = EnemyAIVexmor;
}  // namespace

// The three beds share the kind flag and differ in their own flag and in the yaw the player leaves
// with: 90, 0 and -90.
bedButton::bedButton()
    : HideButton({"underBed", &E::playerHidingUnderBed, &E::hidingUnderBed1, -90, 90, false, "underBed", "fromBed"}) {}
bedButton2::bedButton2()
    : HideButton({"underBed", &E::playerHidingUnderBed, &E::hidingUnderBed2, -90, 0, false, "underBed", "fromBed"}) {}
bedButton3::bedButton3()
    : HideButton({"underBed", &E::playerHidingUnderBed, &E::hidingUnderBed3, -90, -90, false, "underBed", "fromBed"}) {}
// The true here marks a lid, which makes describe() bind the lock and both lid angles.
coffinButton::coffinButton()
    : HideButton({"inCoffin", &E::playerHidingInCoffin, &E::hidingInCoffin4, -180, 0, true, "CoffinIn", "CoffinUt"}) {}
coffinButtonBackyard::coffinButtonBackyard()
    : HideButton({"inCoffin", &E::playerHidingInCoffinBackyard, &E::hidingInCoffinBY, -180, 0, true, "CoffinIn",
                  "CoffinUt"}) {}
// The car has no lid and binds its view under the coffins' field name, inCoffin.
insideCarButton::insideCarButton()
    : HideButton({"inCoffin", &E::playerHidingInCar, &E::hidingInCar, 0, 0, false, "CarIn", "CarOut"}) {}

void HideButton::describe(engine::Fields& f) {
    f("player", player);
    f("vexmor", vexmor);
    f(m_place.viewField, view);
    f("underBedCam", underBedCam);
    if (m_place.lid) f("coffinLock", coffinLock);
    f("PlayerHiding", PlayerHiding);
    f("joystick", joystick);
    f("crouchButton", crouchButton);
    f("dropButtonHolder", dropButtonHolder);
    f("shootButtonHolder", shootButtonHolder);
    f("shootGunButtonHolder", shootGunButtonHolder);
    f("pickupButton", pickupButton);
    f("openDoorButton", openDoorButton);
    f("mittenRing", mittenRing);
    f("soundHolder", soundHolder);
    f("hideTexture", hideTexture);
    f("UnhideTexture", UnhideTexture);
    f("button", button);
    if (m_place.lid) {
        f("lockRotXNer", lockRotXNer);
        f("lockRotXUpp", lockRotXUpp);
    }
}

void HideButton::update() {
    // Every ended touch toggles once, so two in the same frame go in and straight out again, with
    // both sounds.
    for (int n = touchButton::touchesOn(*this, engine::TouchPhase::Ended); n > 0; --n) {
        if (PlayerHiding)
            leave();
        else
            enter();
    }
    // Set each frame rather than in enter() and leave(), so the picture also follows a change made
    // by leaveHidingPlace().
    if (auto* picture = button.get()) picture->texture = PlayerHiding ? UnhideTexture : hideTexture;
}

void HideButton::enter() {
    setActive(player, false);
    PlayerHiding = true;
    setActive(view, true);
    // Pitch and roll go to zero with the new yaw, so an earlier look direction does not carry
    // over.
    if (underBedCam) underBedCam->setLocalEulerAngles({0, m_place.entryYaw, 0});
    setLid(lockRotXNer);
    setEnemyFlags(true);
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor)) brain->playerNearVexmor = false;
    for (const engine::ObjectRef* o : {&joystick, &crouchButton, &shootButtonHolder, &shootGunButtonHolder,
                                       &dropButtonHolder, &pickupButton, &openDoorButton, &mittenRing})
        setActive(*o, false);
    sound(m_place.enterSound);
}

void HideButton::leave() {
    setActive(view, false);
    setActive(player, true);
    if (player) player->setLocalEulerAngles({0, m_place.leavingYaw, 0});
    setLid(lockRotXUpp);
    PlayerHiding = false;
    setEnemyFlags(false);
    // The take and open-door buttons come back by themselves: the hands and
    // the door action show them again as soon as he looks at something.
    for (const engine::ObjectRef* o :
         {&joystick, &crouchButton, &dropButtonHolder, &shootButtonHolder, &shootGunButtonHolder})
        setActive(*o, true);
    sound(m_place.leaveSound);
}

// Assigns right to left: the flag of this very place first, then the one for its kind, both with
// the same value.
void HideButton::setEnemyFlags(bool hiding) const {
    if (auto* brain = engine::componentOn<EnemyAIVexmor>(vexmor)) brain->*m_place.kind = brain->*m_place.which = hiding;
}

void HideButton::setLid(float angle) const {
    if (m_place.lid && coffinLock) coffinLock->setLocalEulerAngles({angle, 0, 0});
}

void HideButton::sound(const char* operation) const {
    if (auto* bank = engine::componentOn<soundEffects>(soundHolder)) bank->play(operation);
}

// Does not run leave(): view, player, controls and enemy flags keep their state, and no sound
// plays. The object is switched off even if it carries no HideButton.
void leaveHidingPlace(const engine::ObjectRef& button) {
    engine::Object* o = button.get();
    if (!o) return;
    if (auto* b = o->getComponent<HideButton>()) b->PlayerHiding = false;
    o->setActive(false);
}
