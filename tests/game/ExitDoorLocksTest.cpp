// The hands at each lock of the exit door.
#include <gtest/gtest.h>

#include "engine/physics/HingeJoint.h"
#include "tests/game/LockRoom.h"

using items::Hint;
using items::Item;

namespace {
// The item count is not itself an item, so it can mark the spak row, which needs nothing in the
// hands. The loop checks for it before calling hold or item.
constexpr Item kNone = items::kItemCount;

// The flag is a pointer to a member of CheckExitDoor, so one loop can test a different bool for
// each lock through r.door.*c.flag.
struct LockCase {
    const char* tag;
    Item needs;
    Hint hint;
    bool CheckExitDoor::*flag;
    // What door.counter must read once the lock is open. Every row starts at 0, so a cable gives
    // 1, while dpadlock, batteryholder and spak set their flag and leave the counter at 0.
    float counterStep;
    bool usedUp;
    const char* tagAfter;  // nullptr: the object is gone
};

// Holds the wrong item: the hammer, or the cutters where the hammer is needed.
Item wrongFor(Item needed) {
    return needed == items::Hammare ? items::Avbitare : items::Hammare;
}
}  // namespace

TEST(ExitDoorLocks, EachLockRefusesTheWrongItemWithItsHintAndOpensWithItsOwn) {
    const LockCase cases[] = {
        {"bluekabel", items::Avbitare, items::NeedAvbitarTongText, &CheckExitDoor::lampa1ok, 1, false, nullptr},
        {"bluekabelcellar", items::Avbitare, items::NeedAvbitarTongText, &CheckExitDoor::lampa2ok, 1, false, nullptr},
        {"hanglock", items::HanglockKey, items::NeedhangLockKeyText, &CheckExitDoor::hangLockBort, 1, false,
         "Untagged"},
        {"dpadlock", items::PadlockCode, items::NeedpadlockCodeText, &CheckExitDoor::DpadlockBort, 0, false,
         "Untagged"},
        {"batteryholder", items::Battery, items::NeedbatteryText, &CheckExitDoor::batteryLockOk, 0, true, "Untagged"},
        {"spak", kNone, items::NeedFindSwitchText, &CheckExitDoor::extremeLockOk, 0, false, "Untagged"},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // A new room for each row keeps a flag, hint or count left by one lock from making the
        // next one pass.
        LockRoom r;
        r.hands.LampaDoor1 = r.prop("Lamp1");
        r.hands.LampaDoor2 = r.prop("Lamp2");
        r.hands.avklipptKabel = r.prop("CutCable", false);
        r.hands.avklipptKabelCellar = r.prop("CutCableCellar", false);
        r.hands.Bom = r.prop("Bom");
        r.hands.Bom->addComponent<engine::Rigidbody>()->isKinematic = true;
        r.hands.batteryOnPlace = r.prop("BatteryOnPlace", false);
        r.hands.extremeLockOn = r.prop("ExtremeOn");
        r.hands.extremeLockOff = r.prop("ExtremeOff", false);
        engine::Object& lock = r.target("Lock", c.tag, true);
        lock.addComponent<engine::Animation>();

        // No item is wrong for spak, so that row skips the refusal half and its hint is not
        // checked here.
        if (c.needs != kNone) {
            r.hold(wrongFor(c.needs));
            r.press(lock);
            EXPECT_TRUE(r.hintOn(c.hint));
            EXPECT_EQ(r.hintsOn(), 1);
            EXPECT_FALSE(r.door.*c.flag);
            EXPECT_EQ(r.door.counter, 0);
            EXPECT_EQ(lock.tag, c.tag);
            EXPECT_TRUE(lock.getComponent<engine::Rigidbody>()->isKinematic);
            // The wrong item goes first, or two would be held at once and the press would not show
            // which one opened the lock.
            r.hands.item(wrongFor(c.needs)).held = false;
            r.hold(c.needs);
        }
        r.press(lock);
        EXPECT_TRUE(r.door.*c.flag);
        EXPECT_EQ(r.door.counter, c.counterStep);
        if (c.needs != kNone) {
            EXPECT_EQ(r.hands.item(c.needs).held, !c.usedUp);
            if (c.usedUp) {
                EXPECT_FALSE(r.hands.PickUp);
                EXPECT_FALSE(r.hands.dropObject);
                EXPECT_FALSE(r.active("HUD/DropButtonHolder/DropObjectButton"));
                EXPECT_FALSE(r.active("HUD/MittenRing"));
            }
        }
        r.frame();
        if (c.tagAfter) {
            EXPECT_EQ(lock.tag, c.tagAfter);
        } else {
            // Looked up by name, because the reference `lock` must not be read once the object is
            // destroyed.
            EXPECT_EQ(r.world.find("Lock"), nullptr);
        }
    }
}

TEST(ExitDoorLocks, CuttingACableLightsItsLampGreenAndShowsTheCutCable) {
    LockRoom r;
    r.hands.LampaDoor1 = r.prop("Lamp1");
    r.hands.avklipptKabel = r.prop("CutCable", false);
    engine::Object& cable = r.target("BlueKabel", "bluekabel");
    // Copied before the press, since the cable can no longer be asked for its position afterwards.
    const engine::Vec3 where = cable.position();
    r.hold(items::Avbitare);
    r.press(cable);
    engine::Color lamp = r.hands.LampaDoor1->getComponent<engine::Renderer>()->material.color;
    EXPECT_EQ(lamp.r, 0);
    EXPECT_EQ(lamp.g, 1);
    EXPECT_EQ(lamp.b, 0);
    EXPECT_TRUE(r.active("CutCable"));
    EXPECT_EQ(r.played("klippKabel"), 1);
    r.aim(where);  // nothing left to cut
    // The button is set by hand because press takes an object, and the cable is gone. The counter
    // must stay at 1.
    r.hands.PickUp = true;
    r.frame();
    EXPECT_EQ(r.door.counter, 1);
}

TEST(ExitDoorLocks, APadlockDropsWithItsBar) {
    LockRoom r;
    r.hands.Bom = r.prop("Bom");
    auto* bar = r.hands.Bom->addComponent<engine::Rigidbody>();
    // A kinematic body is not moved by gravity. The bar starts that way, and the opening must
    // clear the switch on both bodies, or one would stay hanging.
    bar->isKinematic = true;
    engine::Object& lock = r.target("HangLock", "hanglock", true);
    r.hold(items::HanglockKey);
    r.press(lock);
    EXPECT_FALSE(lock.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(bar->isKinematic);
}

TEST(ExitDoorLocks, AnInsertedBatteryLeavesTheHandsForGood) {
    LockRoom r;
    r.hands.batteryOnPlace = r.prop("BatteryOnPlace", false);
    engine::Object& box = r.target("BatteryHolder", "batteryholder");
    r.hold(items::Battery);
    r.press(box);
    EXPECT_TRUE(r.active("BatteryOnPlace"));
    EXPECT_FALSE(r.active("Player/Hands/battery"));
    // Asks the hands to put down what they hold. If the battery still counted as held, it would be
    // in the door and on the floor at once.
    r.hands.dropObject = true;
    r.frame();
    EXPECT_EQ(r.world.find("Battery(Clone)"), nullptr) << "nothing is left in the hands to put down";
}

TEST(ExitDoorLocks, APlankTakesTwoPressesAndOnlyTheSecondCounts) {
    // The second round adds no HingeJoint, so the hammer must also work on a plank that has none
    // to switch off.
    for (bool hingeAlreadyBroken : {false, true}) {
        SCOPED_TRACE(hingeAlreadyBroken ? "hinge gone" : "hinge holds");
        LockRoom r;
        engine::Object& plank = r.target("Planka", "planka", true);
        auto* hinge = hingeAlreadyBroken ? nullptr : plank.addComponent<engine::HingeJoint>();
        r.hold(wrongFor(items::Hammare));
        r.press(plank);
        EXPECT_TRUE(r.hintOn(items::NeedhammerText));
        EXPECT_FALSE(r.door.planka1Bort);

        r.hands.item(wrongFor(items::Hammare)).held = false;
        r.hold(items::Hammare);
        // The first blow sets planka1Bort and frees the body but keeps the tag, which is how the
        // second press still finds a plank. The counter waits for that second blow.
        r.press(plank);
        EXPECT_TRUE(r.door.planka1Bort);
        EXPECT_FALSE(r.door.planka2Bort);
        EXPECT_EQ(r.door.counter, 0);
        EXPECT_EQ(plank.tag, "planka");
        EXPECT_FALSE(plank.getComponent<engine::Rigidbody>()->isKinematic);

        r.press(plank);
        EXPECT_TRUE(r.door.planka2Bort);
        EXPECT_EQ(r.door.counter, 1);
        EXPECT_EQ(plank.tag, "Untagged");
        if (hinge) {
            EXPECT_FALSE(hinge->enabled());
        }
        // One sound for each hammer blow: three presses were made, but the refused one adds none.
        EXPECT_EQ(r.played("taBortPlanka"), 2);
    }
}

TEST(ExitDoorLocks, TheLockMotorOnlyEverShowsItsHint) {
    LockRoom r;
    engine::Object& motor = r.target("LockMotor", "lockmotor");
    // Even the house key changes nothing here: the motor answers with a hint and keeps its tag, so
    // it can be pressed again.
    r.hold(items::ExitKey);
    r.press(motor);
    EXPECT_TRUE(r.hintOn(items::NeedFindSwitchText));
    EXPECT_EQ(motor.tag, "lockmotor");
    EXPECT_EQ(r.door.counter, 0);
}

TEST(ExitDoorLocks, TheDoorWantsTheHouseKeyAndEveryPressTriesIt) {
    LockRoom r;
    engine::Object& door = r.target("ExitDoor", "exitdoor");
    r.hold(items::Hammare);
    // Without the key the door gives the locked sound and the key hint. The other message is kept
    // for a try with the key while locks remain.
    r.press(door);
    EXPECT_EQ(r.played("doorLocked"), 1);
    EXPECT_TRUE(r.hintOn(items::NeedHusnyckelText));
    EXPECT_FALSE(r.active("HUD/Hints/CantopenDoorYetText"));

    r.hands.item(items::Hammare).held = false;
    r.hold(items::ExitKey);
    r.press(door);
    EXPECT_TRUE(r.active("HUD/Hints/CantopenDoorYetText")) << "locks are left";
    EXPECT_FALSE(r.hands.playerTaken) << "the hands are his again at once";
    // Switched off by hand, so that seeing it again proves the second press did something and is
    // not left over from the first.
    r.object("HUD/Hints/CantopenDoorYetText").setActive(false);
    r.press(door);
    EXPECT_TRUE(r.active("HUD/Hints/CantopenDoorYetText")) << "each press tries again";
    EXPECT_EQ(door.tag, "exitdoor");
    EXPECT_TRUE(r.hands.item(items::ExitKey).held);
}
