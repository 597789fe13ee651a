// The hands at the house's locks, mechanisms and puzzles.
#include <array>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/days/startNewDay.h"
#include "game/frame/ByTypeName.h"
#include "game/frame/Switch.h"
#include "game/items/pickUp.h"

namespace {
// Every tag that use(), useOnExitDoor or useOnHouse has a branch for must stand here too;
// isUseTarget says no to a tag that is missing from the list.
const char* const kUseTargetTags[] = {
    "bluekabel", "bluekabelcellar", "planka",     "hanglock",         "dpadlock",      "batteryholder",
    "spak",      "lockmotor",       "exitdoor",   "safedoor",         "vapenskopdoor", "phpadlock",
    "sprint1",   "sprint2",         "camera",     "screw1",           "screw2",        "screwout1",
    "screwout2", "screwout3",       "screwout4",  "bluekabelvind",    "plankavind",    "giljocutarea",
    "stortkugg", "brunn",           "tavelbitar", "prisondoorlocked",
};

// "Untagged" is not in kUseTargetTags, so an object treated this way stops being a use target.
void untag(engine::Object& o) {
    o.tag = "Untagged";
}
void playClip(engine::Object* o, const char* clip) {
    if (auto* anim = o ? o->getComponent<engine::Animation>() : nullptr) anim->play(clip);
}
void setCollider(engine::Object* o, bool enabled) {
    if (auto* c = o ? o->getComponent<engine::Collider>() : nullptr) c->setEnabled(enabled);
}
// The number at the end of a tag such as "screwout3", as a digit character.
char lastDigit(const std::string& tag) {
    // Calling back() on an empty string is undefined, hence the '0'.
    return tag.empty() ? '0' : tag.back();
}
}  // namespace

void UseTargets::describeUseTargets(engine::Fields& f) {
    f("LampaDoor1", LampaDoor1);
    f("LampaDoor2", LampaDoor2);
    f("avklipptKabel", avklipptKabel);
    f("avklipptKabelCellar", avklipptKabelCellar);
    f("avklipptKabelVind", avklipptKabelVind);
    f("KabelVind", KabelVind);
    f("fan", fan);
    f("fanCollider", fanCollider);
    f("Bom", Bom);
    f("DdoorLock", DdoorLock);
    f("batteryOnPlace", batteryOnPlace);
    f("batterySpak", batterySpak);
    f("extremeLockOn", extremeLockOn);
    f("extremeLockOff", extremeLockOff);
    f("kamera", kamera);
    f("kameraBroken", kameraBroken);
    f("kameraSeeTrigger", kameraSeeTrigger);
    f("galler", galler);
    f("gallerColliders", gallerColliders);
    f("prisonDoor", prisonDoor);
    f("playhouseDoor", playhouseDoor);
    f("playHouseLucka", playHouseLucka);
    f("kugg1inPlace", kugg1inPlace);
    f("kugg2inPlace", kugg2inPlace);
    f("kugg1OK", kugg1OK);
    f("kugg2OK", kugg2OK);
    f("giljoCutArea", giljoCutArea);
    f("melonInPlace", melonInPlace);
    f("giljotin", giljotin);
    f("brunnsvevInPlace", brunnsvevInPlace);
    f("brunnsvevsHolder", brunnsvevsHolder);
    f("skruvPlatta", skruvPlatta);
    f("skruvPlattaOutside", skruvPlattaOutside);
    f("cameraSightLeftOn", cameraSightLeftOn);
}

bool pickUp::isUseTarget(const std::string& tag) const {
    for (const char* t : kUseTargetTags)
        if (tag == t) return true;
    return false;
}

// Called with the object looked at, whether or not a press is waiting: it first sets the button
// and ring, then acts if PickUp is set. The locked prison door and the picture frame are settled
// first because they have their own rules for the button.
void pickUp::use(engine::Object& hit) {
    if (hit.tag == "prisondoorlocked") {
        setActive(mittenRing, false);
        PickUp = false;
        return;
    }
    if (hit.tag == "tavelbitar") {
        auto* days = engine::componentOn<startNewDay>(gameController);
        // A missing startNewDay counts as incomplete, so the button and the hint still work.
        bool complete = days && days->allaTavelbitarOnPlace;
        setActive(pickUpButton, !complete);
        setActive(mittenRing, !complete);
        if (!complete && PickUp) {
            PickUp = false;
            flashHint(items::missinTavelbitarText);
        }
        return;
    }
    setActive(pickUpButton, true);
    setActive(mittenRing, true);
    if (!PickUp) return;
    // The request is cleared before the handlers run, so one press gives one attempt, even if it
    // ends in a hint.
    PickUp = false;
    if (!useOnExitDoor(hit)) useOnHouse(hit);
}

// An item that stays where it was used: out of the hands for good, no copy.
void pickUp::usedUp(items::Item i) {
    setActive(item(i).hand, false);
    item(i).held = false;
    // Pending requests go too, so that neither outlives the item it was meant for.
    PickUp = dropObject = false;
    setActive(dropObjectButton, false);
    setActive(mittenRing, false);
}

// Smashed with him in the cell, the camera keeps its sight volume and the
// grate until he is out; then they go as if smashed from outside.
void pickUp::finishCameraSmash() {
    // May be called at any time: it acts only while a smash is unfinished and the player is out,
    // and clears the flag so that the rest runs once.
    if (!cameraSightLeftOn || playerInPrison) return;
    cameraSightLeftOn = false;
    setActive(kameraSeeTrigger, false);
    setCollider(galler.get(), true);
    setActive(gallerColliders, false);
}

void pickUp::useOnHouse(engine::Object& hit) {
    // A copy, unlike in useOnExitDoor, because some branches read tag after untag(hit). With a
    // reference, "sprint1" would already read "Untagged" below and sprint2Bort would be set
    // instead.
    const std::string tag = hit.tag;
    if (tag == "safedoor" || tag == "vapenskopdoor") {
        const bool safe = tag == "safedoor";
        // Safe and weapon cupboard differ just in key, hint, clip and sound. The key stays in the
        // hand.
        if (!holds(safe ? items::SafeKey : items::WeaponKey)) {
            playSound(items::safeDoordoorLocked);
            showHint(safe ? items::NeedsafeKeyText : items::NeedweaponKeyText);
            return;
        }
        playClip(&hit, safe ? "safeDoorOpen" : "VapenDoorOpen");
        untag(hit);
        playSound(safe ? items::safeDoorOpen : items::vapenDoorOpen);
    } else if (tag == "phpadlock") {
        if (!holds(items::PlayhouseKey)) return showHint(items::NeedplayhouseKeyText);
        if (auto* body = hit.getComponent<engine::Rigidbody>()) body->isKinematic = false;
        // The door itself gets a new tag here; the padlock is what loses its own.
        if (engine::Object* door = playhouseDoor.get()) door->tag = "innerdoorClosed";
        playSound(items::klippKabel);
        untag(hit);
    } else if (tag == "sprint1" || tag == "sprint2") {
        playClip(&hit, "sprintAnim");
        untag(hit);
        byTypeName::set(prisonDoor.get(), "prisonDoorOpenClose", tag == "sprint1" ? "sprint1Bort" : "sprint2Bort",
                        "true");
    } else if (tag == "camera") {
        if (!holds(items::Hammare)) return showHint(items::NeedhammerText);
        setActive(kamera, false);
        setActive(kameraBroken, true);
        // Set first, because finishCameraSmash does nothing without it. With the player outside it
        // finishes at once; with him in the cell the flag stays set for a later call.
        cameraSightLeftOn = true;
        finishCameraSmash();
        untag(hit);
        playSound(items::hitCam);
    } else if (tag == "screw1" || tag == "screw2" || tag.rfind("screwout", 0) == 0) {
        // The digit picks the names. "screwout3" plays "ELscrew", sets skruv3 and calls Screw3Bort
        // on skruvplattaOutside; "screw2" plays "Screw2Open", sets skruv2 and calls Screw2Bort on
        // skruvplatta.
        if (!holds(items::Screwdriver)) return showHint(items::NeedscrewdriverText);
        const bool outdoor = tag.rfind("screwout", 0) == 0;
        const std::string n(1, lastDigit(tag));
        // The joined string lives until the end of this statement, so its c_str() must be passed
        // straight on and not kept in a variable.
        playClip(&hit, outdoor ? "ELscrew" : ("Screw" + n + "Open").c_str());
        untag(hit);
        // The plate owns its screw routine, so hiding mid-screw cannot strand it.
        engine::Object* plate = (outdoor ? skruvPlattaOutside : skruvPlatta).get();
        const char* type = outdoor ? "skruvplattaOutside" : "skruvplatta";
        byTypeName::set(plate, type, ("skruv" + n).c_str(), "true");
        byTypeName::call(plate, type, ("Screw" + n + "Bort").c_str());
    } else if (tag == "bluekabelvind") {
        if (!holds(items::Avbitare)) return showHint(items::NeedAvbitarTongText);
        if (!KabelVind) return;  // already cut
        playSound(items::klippKabel);
        if (auto* anim = engine::componentOn<engine::Animation>(fan)) anim->stop("FanSpinn");
        setActive(fanCollider, false);
        world().destroy(KabelVind.get());
        // The cleared reference is what the check above goes by on a later press, as this branch
        // leaves the tag of hit alone.
        KabelVind = {};
        setActive(avklipptKabelVind, true);
    } else if (tag == "plankavind") {
        if (!holds(items::Hammare)) return showHint(items::NeedhammerText);
        if (auto* body = hit.getComponent<engine::Rigidbody>()) body->isKinematic = false;
        playSound(items::taBortPlanka);
        // The new tag is not in kUseTargetTags, so the fallen plank cannot be pried off again.
        hit.tag = "plankawalk";
    } else if (tag == "giljocutarea") {
        if (!holds(items::Melon)) return showHint(items::cutThingsHereText);
        setActive(giljoCutArea, false);
        setActive(melonInPlace, true);
        byTypeName::set(giljotin.get(), "giljotinTrigger", "meloninPlace", "true");
        playSound(items::placeMelon);
        usedUp(items::Melon);
    } else if (tag == "stortkugg") {
        // Remembered before usedUp empties the hand; holds() would give another answer afterwards.
        const bool first = holds(items::Kugg1);
        if (!first && !holds(items::Kugg2)) return showHint(items::SomethingMissingHereText);
        setActive(first ? kugg1inPlace : kugg2inPlace, true);
        (first ? kugg1OK : kugg2OK) = true;
        playSound(items::placebrunnsvev);
        usedUp(first ? items::Kugg1 : items::Kugg2);
        // Looks at the other wheel, so the order doesn't matter. With Kugg1 placed first, kugg2OK
        // is still false and the target keeps its tag; placing Kugg2 then finds kugg1OK true,
        // opens the hatch and removes the tag.
        if (first ? kugg2OK : kugg1OK) {
            playClip(playHouseLucka.get(), "openToyLock");
            untag(hit);
        }
    } else if (tag == "brunn") {
        if (!holds(items::Brunnsvev)) return showHint(items::NeedWinchhandleText);
        setActive(brunnsvevInPlace, true);
        // use() has just switched this button on, and usedUp hides the ring and the drop button
        // but not this one.
        setActive(pickUpButton, false);
        byTypeName::set(brunnsvevsHolder.get(), "playerVevar", "vevInPlace", "true");
        // The tag stays "brunn"; switching the collider off is what keeps the ray from hitting it
        // again.
        setCollider(&hit, false);
        playSound(items::placebrunnsvev);
        usedUp(items::Brunnsvev);
    }
}
