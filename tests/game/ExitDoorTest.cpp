/*
 * Checks which extra locks the exit door gets, when it counts as open, and what a try with the
 * house key does. The settings are written first, the house is loaded from them, and a short run
 * lets CheckExitDoor place its locks before anything is checked. From there the tests write the
 * lock flags or the counter directly instead of playing through each lock, then ask allLocksGone
 * or call useHouseKey. The escape tests start from AfterFirstMorning and let the world run until
 * the scene changes.
 */
#include <gtest/gtest.h>

#include "game/days/CheckExitDoor.h"
#include "game/days/VexmorGoneText.h"
#include "game/days/startNewDay.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/items/pickUp.h"
#include "game/player/FPSControllerNEW.h"
#include "tests/game/AfterFirstMorning.h"

using engine::SettingsStore;

namespace {
// A randomNR of 0 writes no key at all, so the house starts as if no group had ever been stored.
SettingsStore store(int diff, int twoLocks, int randomNR = 0) {
    auto s = SettingsStore::inMemory();
    s.setInt("DiffData", diff);
    s.setInt("twoLocksOnOff", twoLocks);
    if (randomNR) s.setInt("randomNR", randomNR);
    return s;
}
// The path must name an object of the loaded scene, because the result of findAny is used
// unchecked.
bool on(House& h, const char* path) {
    return h.world.findAny(path)->active();
}

// Sets the five flags and nothing else: the counter keeps its value and no lock object is touched,
// so whatever follows from the counter does not start.
void removeBaseLocks(CheckExitDoor& door) {
    door.lampa1ok = door.lampa2ok = door.planka1Bort = door.planka2Bort = door.hangLockBort = true;
}
void removeEveryLock(CheckExitDoor& door) {
    removeBaseLocks(door);
    door.DpadlockBort = door.batteryLockOk = door.extremeLockOk = true;
}
}  // namespace

TEST(ExitDoor, TheExtraLocksFollowDifficultyAndTheTwoLocksOption) {
    struct Case {
        int diff, twoLocks;
        bool code, battery, extreme;
    };
    // With twoLocksOnOff at 1, difficulties 0 to 3 all get the three extra locks. At 0, difficulty
    // 0 gets the code lock, 1 none, 2 code and battery, 3 all three. The value 9 is no difficulty
    // the menu stores and must give the same locks as 0.
    for (Case c : {Case{0, 0, true, false, false}, Case{0, 1, true, true, true}, Case{1, 0, false, false, false},
                   Case{1, 1, true, true, true}, Case{2, 0, true, true, false}, Case{2, 1, true, true, true},
                   Case{3, 0, true, true, true}, Case{3, 1, true, true, true}, Case{9, 0, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "DiffData " << c.diff << ", twoLocksOnOff " << c.twoLocks);
        House h(store(c.diff, c.twoLocks));
        h.load();
        h.world.run(0.1);
        auto& door = h.component<CheckExitDoor>("GameController");
        EXPECT_EQ(on(h, "House/Hall/ExtraLock"), c.code);
        EXPECT_EQ(door.extraLockPlaced, c.code);
        EXPECT_EQ(on(h, "House/Hall/ExtraLockHard"), c.battery);
        EXPECT_EQ(on(h, "House/Hall/ExtraLockExtreme"), c.extreme);
        // Adding the bools counts how many of the five places are on. The sum must be exactly 1
        // when the lock is there, whichever place was drawn, and 0 when it is not.
        int codes = 0, batteries = 0;
        for (const char* p : {"PadlockCodePL1", "PadlockCodePL2", "PadlockCodePL3", "PadlockCodePL4", "PadlockCodePL5"})
            codes += on(h, (std::string("House/ExitDoorItems/") + p).c_str());
        for (const char* p : {"Battery1", "Battery2", "Battery3", "Battery4", "Battery5"})
            batteries += on(h, (std::string("House/ExitDoorItems/") + p).c_str());
        EXPECT_EQ(codes, c.code ? 1 : 0);
        EXPECT_EQ(batteries, c.battery ? 1 : 0);
    }
}

TEST(ExitDoor, TheCodeAndBatteryLieWhereTheNextGamesGroupSays) {
    // The house moves "randomNR" on to the next game's group before the door reads it.
    struct Case {
        // In these rows the place equals the stored number counted two on, wrapping after 5: 1
        // gives 3, 4 gives 1 and 5 gives 2. Code and battery share the number.
        int stored;
        const char* code;
        const char* battery;
    };
    // Difficulty 3 carries both the code and the battery lock, so one load checks both places.
    for (Case c : {Case{1, "PadlockCodePL3", "Battery3"}, Case{4, "PadlockCodePL1", "Battery1"},
                   Case{5, "PadlockCodePL2", "Battery2"}}) {
        SCOPED_TRACE(c.stored);
        House h(store(3, 0, c.stored));
        h.load();
        h.world.run(0.1);
        EXPECT_TRUE(on(h, (std::string("House/ExitDoorItems/") + c.code).c_str()));
        EXPECT_TRUE(on(h, (std::string("House/ExitDoorItems/") + c.battery).c_str()));
    }
}

TEST(ExitDoor, ADamagedGroupStillPlacesACodeAndABatteryForTheLocks) {
    House h(store(3, 0));
    h.load();
    auto& door = h.component<CheckExitDoor>("GameController");
    // The write has to fall between the load and the first frames: before the load the house would
    // draw from it, and after the run the door would have placed its items already.
    h.rt.settings().setInt("randomNR", 77);  // damaged after the house drew its group
    h.world.run(0.1);
    int codes = 0, batteries = 0;
    for (int i = 1; i <= 5; ++i) {
        codes += on(h, ("House/ExitDoorItems/PadlockCodePL" + std::to_string(i)).c_str());
        batteries += on(h, ("House/ExitDoorItems/Battery" + std::to_string(i)).c_str());
    }
    EXPECT_TRUE(door.extraLockPlaced);
    // A number outside the groups must still switch on one place of each kind. With none, the door
    // would carry locks whose items lie nowhere.
    EXPECT_EQ(codes, 1);
    EXPECT_EQ(batteries, 1);
}

TEST(ExitDoor, EasyAddsTheCodePadlockFifteenSecondsAfterThreeLocksOnTheFirstTwoDays) {
    struct Case {
        float counter, day;
        bool added;
    };
    // Both conditions must hold: a counter of at least 3 and a day before the third. 2.5 on day 2
    // is too few, 3 on day 3 is too late, and 4 on day 2 shows that passing three is enough.
    for (Case c : {Case{3, 1, true}, Case{2.5f, 2, false}, Case{3, 3, false}, Case{4, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << ", day " << c.day);
        House h(store(1, 0));
        h.load();
        h.world.run(0.1);
        auto& door = h.component<CheckExitDoor>("GameController");
        EXPECT_FALSE(door.extraLockPlaced);
        h.component<startNewDay>("GameController").daysCounter = c.day;
        // The lock flags stay false, so it is the counter alone that starts the wait.
        door.counter = c.counter;
        // The two runs bracket the mark: 14.9 seconds after the counter is set there must be no
        // lock yet, and at 15.1 there must be one.
        h.world.run(14.9);
        EXPECT_FALSE(door.extraLockPlaced);
        h.world.run(0.2);
        EXPECT_EQ(door.extraLockPlaced, c.added);
        EXPECT_EQ(on(h, "House/Hall/ExtraLock"), c.added);
        EXPECT_EQ(door.easyDiff, c.added);
        EXPECT_EQ(h.component<VexmorGoneText>("HUD/Hints/ExtraLockOnDoorText").textOnOff, c.added)
            << "the message that a lock was added";
    }
}

TEST(ExitDoor, TheDoorAsksForTheLocksItCarries) {
    struct Case {
        int diff, twoLocks;
        // The answers expected from allLocksGone after the base flags, and again after code and
        // battery. Difficulty 2 without the option gives false, then true; difficulty 3 stays
        // false until extremeLockOk is set too.
        bool baseOpens, withoutExtremeOpens;
    };
    // Normal carries the code padlock; Easy without it only the five base locks.
    for (Case c : {Case{0, 0, false, true}, Case{1, 0, true, true}, Case{2, 0, false, true}, Case{2, 1, false, false},
                   Case{3, 0, false, false}, Case{0, 1, false, false}}) {
        SCOPED_TRACE(testing::Message() << "DiffData " << c.diff << ", twoLocksOnOff " << c.twoLocks);
        House h(store(c.diff, c.twoLocks));
        h.load();
        h.world.run(0.1);
        auto& door = h.component<CheckExitDoor>("GameController");
        removeBaseLocks(door);
        EXPECT_EQ(door.allLocksGone(), c.baseOpens);
        // Both flags are set even where the door carries neither lock, which must not change an
        // answer that was already true.
        door.DpadlockBort = door.batteryLockOk = true;
        EXPECT_EQ(door.allLocksGone(), c.withoutExtremeOpens);
        door.extremeLockOk = true;
        EXPECT_TRUE(door.allLocksGone());
    }
}

TEST(ExitDoor, ATryWithALockLeftShowsTheMessageAndGivesTheHandsBack) {
    AfterFirstMorning g(store(0, 0));
    House& h = g.h;
    auto& hands = h.component<pickUp>("Player");
    auto& door = h.component<CheckExitDoor>("GameController");
    removeBaseLocks(door);  // the code padlock is left
    door.useHouseKey();
    EXPECT_TRUE(on(h, "HUD/Hints/CantopenDoorYetText"));
    EXPECT_TRUE(hands.textTimerOnOff);
    EXPECT_FALSE(hands.playerTaken);
    EXPECT_FALSE(door.escaping());
    EXPECT_TRUE(g.e->enabled());
    EXPECT_GT(h.component<FPSControllerNEW>("Player").forwardSpeed, 0);

    // Nothing is reset between the two tries, so a refused one must leave no state behind that
    // blocks the next.
    door.DpadlockBort = true;
    door.useHouseKey();
    EXPECT_TRUE(door.escaping()) << "the next try with every lock gone escapes";
    EXPECT_TRUE(hands.playerTaken);
    EXPECT_FALSE(g.e->enabled());
}

TEST(ExitDoor, TheEscapeRunsOnTheControllerSoHidingCannotStopItHalfway) {
    AfterFirstMorning g(store(0, 0));
    House& h = g.h;
    auto& door = h.component<CheckExitDoor>("GameController");
    removeEveryLock(door);
    // The house key used on the door through the hands.
    auto& hands = h.component<pickUp>("Player");
    hands.item(items::ExitKey).held = true;
    engine::Object& ray = *h.world.findAny("Player/CameraShakeAnim/Main Camera/SeeRay");
    // The ray is put in front of the door by hand, facing it, so that the button press below
    // reaches the door without walking there.
    ray.setPosition({12.3f, 2.9f, -0.2f});
    ray.setRotation(engine::Quat::fromEuler({0, 180, 0}));
    hands.PickUp = true;
    h.world.frame(engine::World::kHeadlessFrame);
    ASSERT_TRUE(door.escaping());
    h.world.run(1.2);
    auto& black = h.component<engine::ScreenPicture>("HUD/BlackScreen");
    EXPECT_FLOAT_EQ(black.color.a, 0.5f);
    door.useHouseKey();  // a second press while it runs does nothing
    // The alpha is expected to be the same one frame later, so it moves in steps longer than this
    // frame. A fade begun anew would show a value near 0.
    h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_FLOAT_EQ(black.color.a, 0.5f) << "no second fade starts from clear";
    // The player slips under a bed: his object, and the hands, go off.
    h.world.find("Player")->setActive(false);
    // With the player's object off, a routine running on the hands would stand still. Reaching the
    // end scene shows that the controller carries the escape.
    h.world.run(5);
    EXPECT_EQ(h.world.activeScene(), "EndScene");
}

TEST(ExitDoor, TheEscapeFreezesThePlayerFadesToBlackAndLoadsTheEndScene) {
    AfterFirstMorning g(store(0, 0));
    House& h = g.h;
    auto& door = h.component<CheckExitDoor>("GameController");
    removeEveryLock(door);
    door.useHouseKey();
    auto& move = h.component<FPSControllerNEW>("Player");
    // No frame has run since useHouseKey, so the speeds, the touch controls and the black picture
    // must all change within the call itself.
    EXPECT_EQ(move.forwardSpeed, 0);
    EXPECT_EQ(move.backwardSpeed, 0);
    EXPECT_EQ(move.sidestepSpeed, 0);
    EXPECT_FALSE(g.e->enabled());
    for (const char* off : {"HUD/LookZone", "HUD/JoystickParent", "HUD/CrouchButtonParent"})
        EXPECT_FALSE(on(h, off)) << off;
    EXPECT_TRUE(on(h, "HUD/BlackScreen"));
    h.world.run(1.2);
    EXPECT_FLOAT_EQ(h.component<engine::ScreenPicture>("HUD/BlackScreen").color.a, 0.5f);
    // Half way through the fade the house must still be loaded; the scene may change only once the
    // picture has had time to turn black.
    EXPECT_EQ(h.world.activeScene(), "Scene");
    h.world.run(5);
    EXPECT_EQ(h.world.activeScene(), "EndScene");
}
