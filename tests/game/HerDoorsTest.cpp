/*
 * Steps the enemy through a small fixture world and checks how she treats doors on her patrol.
 * Every case starts from a fresh Corridor, so no door state or timer carries over. The patrol
 * cases run frames until one of her flags rises, then compare her speed, position, clips and
 * sounds with the expected stage of the wait. Durations are counted in simulated frames, hence the
 * tolerance of a tenth of a second. The navigation case only asks for paths, and the wardrobe case
 * sets her flags by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "tests/game/DoorRoom.h"

namespace {
// Three rooms in a row joined by two doorways with a door each, DoorA and
// DoorB further west; she starts in the east room and patrols to the west.
struct Corridor : FixtureRoom {
    Corridor() : FixtureRoom("DoorCorridor") {}
    EnemyAIVexmor& her() { return *obj("VexmorParent").getComponent<EnemyAIVexmor>(); }
    engine::NavMeshAgent& agent() { return *obj("VexmorParent").getComponent<engine::NavMeshAgent>(); }
    float x() { return obj("VexmorParent").position().x; }
    bool herClip(const char* clip) { return playing("VexmorParent/VexmorBody", clip); }
    // Runs until the condition holds or the time is up; the seconds it took.
    double until(const std::function<bool()>& done, double limit = 20) {
        // The condition is checked before the first frame, so one that already holds returns 0.
        // Running out of time is no failure here; callers assert the condition or bound the
        // returned time themselves.
        double t = 0;
        while (!done() && t < limit) {
            frame();
            t += kStep;
        }
        return t;
    }
    bool path(engine::Vec3 from, engine::Vec3 to) {
        return h.world.system<engine::NavMeshSystem>()->pathLength(from, to).has_value();
    }
};
}  // namespace

TEST(HerDoors, SheStopsAtAClosedDoorIdlesTwoSecondsOpensItAndWalksOnAtPatrolSpeed) {
    Corridor c;
    c.until([&] { return c.her().vexmorSeeDoor; });
    ASSERT_TRUE(c.her().vexmorSeeDoor);
    EXPECT_GT(c.x(), 0.5f) << "in front of the door";
    EXPECT_FLOAT_EQ(c.agent().speed, 0);
    c.run(1);
    EXPECT_TRUE(c.herClip("idle"));
    // The second already run is added back: an opening two seconds after she stopped makes until
    // return about 1.
    double waited = 1 + c.until([&] { return c.playing("DoorA", "InnerdoorOpen"); });
    EXPECT_NEAR(waited, 2, 0.1);
    EXPECT_FLOAT_EQ(c.agent().speed, 1.2f);
    c.run(1);
    EXPECT_FALSE(c.her().vexmorSeeDoor) << "the moving door is untagged";
    EXPECT_LT(c.until([&] { return c.x() < -0.5f; }), 6) << "through the doorway";
    EXPECT_TRUE(c.herClip("Walk"));
    EXPECT_FLOAT_EQ(c.agent().speed, 1.2f);
}

// Someone else opening the door she waits at must not leave her standing,
// and the next door is waited at from the start.
TEST(HerDoors, ADoorOpenedWhileSheWaitsLetsHerWalkOnAtOnceAndTheNextDoorIsAFullWait) {
    Corridor c;
    c.until([&] { return c.her().vexmorSeeDoor; });
    // Still inside her two-second wait, so the door opening next cannot be her own doing.
    c.run(1.2);
    c.play("DoorA", "InnerdoorOpen");
    c.run(0.2);
    EXPECT_FALSE(c.her().vexmorSeeDoor);
    EXPECT_FLOAT_EQ(c.agent().speed, 1.2f) << "she walks on";
    // DoorA has to be behind her first, so that the next raised flag belongs to DoorB.
    c.until([&] { return c.x() < -1; });
    c.until([&] { return c.her().vexmorSeeDoor; });
    ASSERT_TRUE(c.her().vexmorSeeDoor);
    EXPECT_LT(c.x(), -2) << "at the second door";
    double waited = c.until([&] { return c.playing("DoorB", "InnerdoorOpen"); });
    // If the 1.2 seconds spent at DoorA carried over, this would come out near 0.8.
    EXPECT_NEAR(waited, 2, 0.1);
}

TEST(HerDoors, ALockedDoorIsRattledForTwoSecondsAndFromFourSecondsOnSheOpensIt) {
    Corridor c;
    c.obj("DoorA").tag = "innerdoorLocked";
    c.until([&] { return c.her().vexmorSeeLockedDoor; });
    ASSERT_TRUE(c.her().vexmorSeeLockedDoor);
    EXPECT_FLOAT_EQ(c.agent().speed, 0);
    c.run(2.1);
    EXPECT_GE(c.sounds("DoorA", "creak1"), 2) << "rattled";
    // The count is taken at 2.1 seconds and compared at 3.6, still before the unlocking; the last
    // half second reaches 4.1, just past it.
    const int rattles = c.sounds("DoorA", "creak1");
    c.run(1.5);
    EXPECT_EQ(c.sounds("DoorA", "creak1"), rattles) << "no rattling after two seconds";
    EXPECT_EQ(c.obj("DoorA").tag, "innerdoorLocked");
    c.run(0.5);
    EXPECT_EQ(c.sounds("DoorA", "creak3"), 1) << "unlocked";
    EXPECT_EQ(c.obj("DoorA").tag, "Untagged");
    EXPECT_LT(c.until([&] { return c.x() < -0.5f; }), 6);
}

// The barred door carves (the bar), so nothing leads through it; she waits,
// and after ten seconds draws a new waypoint.
TEST(HerDoors, ABarredDoorNeverOpensForHerAndAfterTenSecondsSheGivesUp) {
    Corridor c;
    c.obj("DoorA").tag = "bastudoorLocked";
    c.obj("DoorA").getComponent<engine::NavMeshObstacle>()->carving = true;
    c.until([&] { return c.her().vexmorSeeLockedDoor; });
    ASSERT_TRUE(c.her().vexmorSeeLockedDoor);
    // Raised by hand so that giving up can be seen to clear it.
    c.her().vexmorHearObject = true;
    double waited = c.until([&] { return !c.her().vexmorSeeLockedDoor; }, 15);
    EXPECT_NEAR(waited, 10, 0.1);
    EXPECT_FALSE(c.her().vexmorHearObject);
    EXPECT_FALSE(c.her().stopSeeLockedDoor) << "the barred door is not ignored afterwards";
    EXPECT_FALSE(c.playing("DoorA", "InnerdoorOpen"));
    EXPECT_EQ(c.obj("DoorA").tag, "bastudoorLocked");
}

TEST(HerDoors, AShutCarvingDoorBlocksTheWayAndLiftingItFreesIt) {
    Corridor c;
    const engine::Vec3 east{8, 0, 0}, west{-3, 0, 0};
    EXPECT_TRUE(c.path(east, west)) << "a closed door does not carve: she walks up to it";
    c.obj("DoorA").getComponent<engine::NavMeshObstacle>()->carving = true;
    c.run(0.6);
    EXPECT_FALSE(c.path(east, west));
    c.obj("DoorA").getComponent<engine::NavMeshObstacle>()->carving = false;
    c.run(0.1);
    EXPECT_TRUE(c.path(east, west));
    c.play("DoorA", "InnerdoorOpen");
    // The test last set carving to false, so the true value read below comes from the door's own
    // opening.
    c.run(1.7);
    EXPECT_TRUE(c.obj("DoorA").getComponent<engine::NavMeshObstacle>()->carving);
    EXPECT_TRUE(c.path(east, west)) << "the open leaf carves along the wall, the doorway stays free";
}

TEST(HerDoors, SheOpensTheWardrobeOnlyWhileChasingAPlayerWhoHidesInItOutOfSight) {
    struct Case {
        const char* name;
        bool chasing, hiding, seesHim, opens;
    };
    // Only the first row opens the wardrobe. Each other row differs from it in exactly one of the
    // three conditions, so a failure names the condition that was ignored.
    for (Case k : {Case{"hiding", true, true, false, true}, Case{"not hiding", true, false, false, false},
                   Case{"not chasing", false, true, false, false}, Case{"in sight", true, true, true, false}}) {
        SCOPED_TRACE(k.name);
        Corridor c;
        c.obj("VexmorParent").setPosition({-22, 0, 20.8f});
        c.obj("VexmorParent").setEulerAngles({0, 90, 0});
        // Without her agent she stays in front of the wardrobe, whatever target she has.
        c.agent().setEnabled(false);
        c.her().target = c.obj("Nav1").ref();
        bool opened = false;
        double at = 0;
        for (int i = 0; i < 150 && !opened; ++i) {
            // The flags are written again before every frame, so her own update cannot drift away
            // from the case under test.
            c.her().vexmorIsFollow = k.chasing;
            c.her().playerHiding = k.hiding;
            c.her().seePlayer = k.seesHim;
            c.frame();
            opened = c.playing("Garde1", "Garde1Open");
            at += FixtureRoom::kStep;
            if (!opened) {
                // She has to notice the door in all four cases; otherwise a closed wardrobe would
                // prove nothing about her decision.
                EXPECT_TRUE(c.her().vexmorSeeDoor);
            }
        }
        EXPECT_EQ(opened, k.opens);
        if (k.opens) {
            EXPECT_NEAR(at, 2, 0.1);
        }
    }
}
