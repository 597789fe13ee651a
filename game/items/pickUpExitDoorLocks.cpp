// The hands at the exit door's locks.
#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/days/CheckExitDoor.h"
#include "game/frame/Switch.h"
#include "game/items/pickUp.h"

namespace {
// Does nothing for a null object or one without a Rigidbody, so callers can pass the get() of an
// unset reference. With isKinematic off, the physics moves the object.
void letFall(engine::Object* o) {
    if (auto* body = o ? o->getComponent<engine::Rigidbody>() : nullptr) body->isKinematic = false;
}
void playClip(engine::Object* o, const char* clip) {
    if (auto* anim = o ? o->getComponent<engine::Animation>() : nullptr) anim->play(clip);
}
}  // namespace

CheckExitDoor* pickUp::exitDoor() const {
    return engine::componentOn<CheckExitDoor>(gameController);
}

// The flag comes in as a pointer to member, so one routine serves both cables: lampa1ok for
// "bluekabel", lampa2ok for "bluekabelcellar". Without Avbitare in the hand it shows the hint and
// changes nothing.
void pickUp::cutDoorCable(engine::Object& hit, const engine::ObjectRef& lamp, bool CheckExitDoor::*flag,
                          const engine::ObjectRef& cutModel) {
    if (!holds(items::Avbitare)) return showHint(items::NeedAvbitarTongText);
    playSound(items::klippKabel);
    if (auto* r = engine::componentOn<engine::Renderer>(lamp)) r->material.color = {0, 1, 0, 1};
    if (CheckExitDoor* door = exitDoor()) {
        door->*flag = true;
        door->counter += 1;
    }
    // The cable is destroyed rather than untagged, so it cannot be cut again and raise counter
    // twice. Don't use hit after this.
    world().destroy(&hit);
    setActive(cutModel, true);
}

// A plank comes off in two presses: the first lets it hang from its hinge,
// the next breaks the hinge. A plank whose hinge is already gone just falls.
void pickUp::removePlank(engine::Object& hit) {
    if (!holds(items::Hammare)) return showHint(items::NeedhammerText);
    CheckExitDoor* door = exitDoor();
    playSound(items::taBortPlanka);
    // The stage is kept on the door, not on the plank. The first press leaves tag and counter
    // alone so that the plank can be pressed again; without a door there is no stage to read and
    // the hinge goes at once.
    if (door && !door->planka1Bort) {
        letFall(&hit);
        door->planka1Bort = true;
        return;
    }
    if (auto* hinge = hit.getComponent<engine::HingeJoint>()) hinge->setEnabled(false);
    letFall(&hit);
    // Without its tag the plank cannot come back here and count a second time.
    hit.tag = "Untagged";
    if (door) {
        door->planka2Bort = true;
        door->counter += 1;
    }
}

// Returns true when the tag belongs to the exit door, even if the needed item was missing and a
// hint was all that happened. False tells use() to try useOnHouse.
bool pickUp::useOnExitDoor(engine::Object& hit) {
    // This is a reference into hit, so it changes as soon as a branch writes hit.tag. That does no
    // harm while each branch is done with tag by then.
    const std::string& tag = hit.tag;
    CheckExitDoor* door = exitDoor();
    if (tag == "bluekabel") {
        cutDoorCable(hit, LampaDoor1, &CheckExitDoor::lampa1ok, avklipptKabel);
    } else if (tag == "bluekabelcellar") {
        cutDoorCable(hit, LampaDoor2, &CheckExitDoor::lampa2ok, avklipptKabelCellar);
    } else if (tag == "planka") {
        removePlank(hit);
    } else if (tag == "hanglock") {
        if (!holds(items::HanglockKey)) {
            showHint(items::NeedhangLockKeyText);
            return true;
        }
        letFall(&hit);
        // The bar is a separate object and has to be released along with its lock.
        letFall(Bom.get());
        if (door) {
            door->hangLockBort = true;
            // Of the steps here, the two cables, the plank and this lock raise counter; the code
            // lock, the battery and the lever set just their flags.
            door->counter += 1;
        }
        playSound(items::klippKabel);
        hit.tag = "Untagged";
    } else if (tag == "dpadlock") {
        if (!holds(items::PadlockCode)) {
            showHint(items::NeedpadlockCodeText);
            return true;
        }
        letFall(&hit);
        playClip(DdoorLock.get(), "DlockAnim");
        if (door) door->DpadlockBort = true;
        playSound(items::klippKabel);
        hit.tag = "Untagged";
    } else if (tag == "batteryholder") {
        if (!holds(items::Battery)) {
            showHint(items::NeedbatteryText);
            // The lever answers with its refusal clip, and the holder keeps its tag so that the
            // player can return with the battery.
            playClip(batterySpak.get(), "BattSpakNotOK");
            return true;
        }
        playClip(&hit, "BatteryLockOpen");
        if (door) door->batteryLockOk = true;
        playClip(batterySpak.get(), "BattSpakOK");
        // The battery leaves the hand for good, and the model in the holder takes its place.
        usedUp(items::Battery);
        setActive(batteryOnPlace, true);
        playSound(items::placeBattery);
        hit.tag = "Untagged";
    } else if (tag == "spak") {
        // The lever needs no item, so the first press always works.
        playClip(&hit, "Spak");
        hit.tag = "Untagged";
        if (door) door->extremeLockOk = true;
        setActive(extremeLockOn, false);
        setActive(extremeLockOff, true);
        playSound(items::drarIspak);
    } else if (tag == "lockmotor") {
        showHint(items::NeedFindSwitchText);
    } else if (tag == "exitdoor") {
        // The key is not used up and the door keeps its tag, so a later press calls useHouseKey
        // again.
        if (!holds(items::ExitKey)) {
            playSound(items::doorLocked);
            showHint(items::NeedHusnyckelText);
            return true;
        }
        // The escape runs on the game controller, which hiding never switches off.
        if (door) door->useHouseKey();
    } else {
        return false;
    }
    return true;
}
