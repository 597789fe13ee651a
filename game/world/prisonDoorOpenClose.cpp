/*
 * Follows the cell door through the animation clip that is playing. When update() sees the open or
 * close clip start, it flips DoorOpen, clears the door's tag and starts opened() or closed(),
 * which finish the move a second later and set the tags of the bars. Once both bars are cut,
 * update() leaves this cycle and loosen() drops the door and destroys it. onTriggerEnter() lets
 * the enemy force the door by playing the same open clip.
 */
#include "game/world/prisonDoorOpenClose.h"

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ByTypeName.h"

prisonDoorOpenClose::prisonDoorOpenClose()
    : HingedDoor({.openClip = "prisondoorOpen",
                  .closeClip = "prisondoorClose",
                  .lockedClip = "prisondoorLocked",
                  .openTag = "Untagged",
                  .closedTag = "prisondoorlocked",
                  .delay = 1,
                  .passage = Passage::PlayerWalksThrough,
                  .carves = false}) {
    // Starts open, so update() first waits for the close clip.
    DoorOpen = true;
}

void prisonDoorOpenClose::describe(engine::Fields& f) {
    HingedDoor::describe(f);
    f("sprint1Bort", sprint1Bort);
    f("sprint2Bort", sprint2Bort);
    f("sprint1", sprint1);
    f("sprint2", sprint2);
    f("doorFree", doorFree);
    f("sparcle1", sparcle1);
    f("sparcle2", sparcle2);
    f("galler", galler);
    f("gallerColliders", gallerColliders);
    f("doorTrigger", doorTrigger);
    f("camSeeTrigger", camSeeTrigger);
    f("camSound", camSound);
    f("doorOpenAgain", doorOpenAgain);
    f("vexmor", vexmor);
}

void prisonDoorOpenClose::update() {
    if (sprint1Bort && sprint2Bort) {
        // Cut bars end the clip handling below: doorFree lets loosen() start once, and the return
        // keeps later clips from changing the door's state.
        if (!doorFree) {
            doorFree = true;
            startRoutine(loosen());
        }
        return;
    }
    engine::Animation* anim = clips();
    if (!anim) return;
    if (!DoorOpen) {
        // The clip itself is the signal, whoever played it; onTriggerEnter() only plays it and
        // leaves the change of DoorOpen to this test.
        if (anim->isPlaying("prisondoorOpen")) {
            playSound(doorOpen);
            DoorOpen = DoorMoving = true;
            object().tag = "Untagged";
            startRoutine(opened());
        } else {
            DoorMoving = false;
        }
    }
    if (DoorOpen) {
        if (anim->isPlaying("prisondoorClose")) {
            playSound(doorClose);
            DoorOpen = false;
            DoorMoving = true;
            object().tag = "Untagged";
            startRoutine(closed());
        } else {
            DoorMoving = false;
        }
    }
    // A rattle of the closed door latches doorLocked; closed() clears it after the next closing.
    if (!DoorOpen && !doorLocked && anim->isPlaying("prisondoorLocked")) doorLocked = true;
}

engine::Routine prisonDoorOpenClose::opened() {
    co_await engine::seconds(1);
    DoorMoving = false;
    // An open door takes the bars out of play until closed() gives them their tags back.
    tagBars("Untagged", "Untagged");
    showSparkles(false);
}

engine::Routine prisonDoorOpenClose::closed() {
    co_await engine::seconds(1);
    object().tag = "prisondoorlocked";
    if (doorTrigger) doorTrigger->setActive(true);
    tagBars("sprint1", "sprint2");
    doorLocked = DoorMoving = false;
    co_await engine::seconds(30);
    // Half a minute on, the door may have been opened or freed; its tag then reads "Untagged" and
    // no hint is shown.
    if (object().tag == "prisondoorlocked") showSparkles(true);
}

// Cut bars are destroyed, so each is looked up by name before it is touched.
void prisonDoorOpenClose::tagBars(const char* tag1, const char* tag2) {
    if (world().find("Sprint1") && sprint1) sprint1->tag = tag1;
    if (world().find("Sprint2") && sprint2) sprint2->tag = tag2;
}

void prisonDoorOpenClose::showSparkles(bool on) {
    if (on) {
        // A bar that is already gone gets no sparkle.
        if (sprint1 && sparcle1) sparcle1->setActive(true);
        if (sprint2 && sparcle2) sparcle2->setActive(true);
        return;
    }
    if (world().find("Sparkle1") && sparcle1) sparcle1->setActive(false);
    if (world().find("Sparkle2") && sparcle2) sparcle2->setActive(false);
}

engine::Routine prisonDoorOpenClose::loosen() {
    if (galler)
        if (auto* grate = galler->getComponent<engine::Collider>()) grate->setEnabled(true);
    if (gallerColliders) gallerColliders->setActive(false);
    if (camSeeTrigger) camSeeTrigger->setActive(false);
    co_await engine::seconds(2);
    auto* body = object().getComponent<engine::Rigidbody>();
    // Falling needs a body, so one is added if the door has none.
    if (!body) body = object().addComponent<engine::Rigidbody>();
    if (doorTrigger) doorTrigger->setActive(false);
    if (auto* e = engine::componentOn<EnemyAIVexmor>(vexmor)) e->playerInPrison = false;
    body->isKinematic = false;  // it falls out of its frame
    object().tag = "Untagged";
    if (world().find("Kameralampa")) byTypeName::set(camSound.get(), "camLampBlink", "soundOff", "true");
    // The door goes 2 + 15 = 17 s after the bars were found cut.
    co_await engine::seconds(15);
    world().destroy(&object());
}

void prisonDoorOpenClose::onTriggerEnter(engine::Collider& other) {
    auto* e = engine::componentOn<EnemyAIVexmor>(vexmor);
    // She must be after the player, and doorOpenAgain limits this to one opening; a freed door is
    // left alone.
    if (other.object().tag == "vexmor" && e && (e->seePlayer || e->vexmorIsFollow || e->vexmorHearObject) &&
        !doorFree && !doorOpenAgain) {
        doorOpenAgain = true;
        if (engine::Animation* anim = clips()) anim->play("prisondoorOpen");
        if (doorTrigger) doorTrigger->setActive(false);
        e->playerInPrison = false;
        if (camSeeTrigger) camSeeTrigger->setActive(false);
    }
    // The base handler gets every contact, hers included.
    Door::onTriggerEnter(other);
}
