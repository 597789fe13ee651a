#include <gtest/gtest.h>

#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/world/Door.h"
#include "game/world/openDoors.h"
#include "tests/game/DoorRoom.h"
#include "tests/game/StandIn.h"

namespace {
// The door action's eye a little in front of whatever a test aims it at.
struct DoorAction : FixtureRoom {
    openDoors& doors;
    StandIn& hands;
    StandIn& crouch;
    StandIn& blood;

    DoorAction()
        : FixtureRoom("DoorAction"),
          doors(*obj("Eye").getComponent<openDoors>()),
          hands(StandIn::on(obj("Hands"), "pickUp", {"havecarKey"})),
          crouch(StandIn::on(obj("Crouch"), "playerCrawl", {"PlayerHukarSig"})),
          blood(StandIn::on(obj("BloodScreen"), "playerInBeartrap", {}, {"playerHit"})) {}

    // Two metres in front of a point, looking at it along +z.
    void aimAt(engine::Vec3 point) { lookFrom(point + engine::Vec3{0, 0, -2}, 0); }
    // Ends with a frame, so a press still pending when the eye is moved can act on the new target.
    void lookFrom(engine::Vec3 from, float yaw) {
        obj("Eye").setPosition(from);
        obj("Eye").setEulerAngles({0, yaw, 0});
        frame();
    }
    // Aims at the centre of the box rather than the object's origin, which may lie at an edge,
    // such as a hinge. Without a box it falls back to the origin.
    void aimAt(const std::string& path) {
        engine::Object& o = obj(path);
        auto* box = o.getComponent<engine::BoxCollider>();
        aimAt(o.transformPoint(box ? box->center() : engine::Vec3{}));
    }
    // What the open-door button does when a finger lifts on it.
    void press() {
        // Nothing happens until a frame is stepped, so tests can still change the tag or a flag
        // between the press and its effect.
        doors.openTheDoor = true;
        doors.playSound = false;
    }
    bool button() { return obj("OpenDoorButton").activeSelf(); }
    EnemyAIVexmor& her() { return *obj("VexmorParent").getComponent<EnemyAIVexmor>(); }
    int played(const std::string& clip) { return sounds("Eye", clip); }
};
}  // namespace

TEST(DoorAction, EachDoorTagPlaysItsClipOnWhatTheRayHits) {
    struct Row {
        const char* tag;
        const char* clip;
    };
    // The pairs are written out because the clip names follow no single pattern: vitrindoorLclosed
    // plays VitrindoorHallLOpen, while bakluckaClosed keeps its small first letter. The last two
    // are locked doors, which play a clip of their own.
    const Row rows[] = {
        {"innerdoorClosed", "InnerdoorOpen"},
        {"innerdoorOpen", "InnerdoorClose"},
        {"smalldoorClosed", "SmallDoorOpen"},
        {"smalldoorOpen", "SmallDoorClose"},
        {"vitrindoorRclosed", "VitrindoorHallOpen"},
        {"vitrindoorRopen", "VitrindoorHallClose"},
        {"vitrindoorLclosed", "VitrindoorHallLOpen"},
        {"vitrindoorLopen", "VitrindoorHallLClose"},
        {"vitrindoorVRLclosed", "VitrindoorVRLOpen"},
        {"vitrindoorVRLopen", "VitrindoorVRLClose"},
        {"vitrindoorVRRclosed", "VitrindoorVRROpen"},
        {"vitrindoorVRRopen", "VitrindoorVRRClose"},
        {"kylClosed", "KylOpen"},
        {"kylOpen", "KylClose"},
        {"kitchenDoor1Closed", "KitchenDoor1Open"},
        {"kitchenDoor1Open", "KitchenDoor1Close"},
        {"kitchenDoor2Closed", "KitchenDoor2Open"},
        {"kitchenDoor2Open", "KitchenDoor2Close"},
        {"loda1Closed", "Loda1Open"},
        {"loda1Open", "Loda1Close"},
        {"loda2Closed", "Loda2Open"},
        {"loda2Open", "Loda2Close"},
        {"garde1Closed", "Garde1Open"},
        {"garde1Open", "Garde1Close"},
        {"bakluckaClosed", "bakluckaOpen"},
        {"bakluckaOpen", "bakluckaClose"},
        {"motorhuvClosed", "motorhuvOpen"},
        {"motorhuvOpen", "motorhuvClose"},
        {"innerdoorLocked", "InnerdoorLocked"},
        {"prisondoorlocked", "prisondoorLocked"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        DoorAction a;
        a.obj("Target").tag = r.tag;
        a.aimAt("Target");
        EXPECT_TRUE(a.button());
        EXPECT_FALSE(a.playing("Target", r.clip)) << "not before a press";
        a.press();
        a.frame();
        EXPECT_TRUE(a.playing("Target", r.clip));
        // After this one frame the request is still pending for every tag but loda2Open, which
        // clears it at once. Comparing with a std::string compares the text; two plain pointers
        // would compare addresses.
        EXPECT_EQ(a.doors.openTheDoor, r.tag != std::string("loda2Open")) << "the door's retag ends the press";
    }
}

TEST(DoorAction, OnePressOpensAClosedDoorOnceAndTheNextPressClosesIt) {
    DoorAction a;
    a.aimAt("InnerDoor");
    a.press();
    a.frame();
    EXPECT_TRUE(a.playing("InnerDoor", "InnerdoorOpen"));
    // The clip starts in the first frame; by the second the door has untagged itself and cleared
    // the request. Without that, the held request would shut the door as soon as it was tagged
    // open.
    a.frame();
    EXPECT_EQ(a.obj("InnerDoor").tag, "Untagged");
    EXPECT_FALSE(a.doors.openTheDoor) << "the moving door clears the request";
    EXPECT_FALSE(a.button());
    // Long enough for the swing to finish and the door to take its new tag.
    a.run(1.1);
    EXPECT_EQ(a.obj("InnerDoor").tag, "innerdoorOpen");
    EXPECT_FALSE(a.playing("InnerDoor", "InnerdoorClose"));
    // The leaf has moved away from the closed position, so the old aim would miss it. A yaw of 90
    // turns the eye from +z to +x.
    a.lookFrom({8.5f, 1.5f, 0.9f}, 90);  // at the leaf, swung open toward the north
    a.press();
    a.frame();
    EXPECT_TRUE(a.playing("InnerDoor", "InnerdoorClose"));
    a.run(1.1);
    EXPECT_EQ(a.obj("InnerDoor").tag, "innerdoorClosed");
}

TEST(DoorAction, TheLockedCarBootAsksForTheKeyForALittleOverThreeSecondsAndOpensWithIt) {
    DoorAction a;
    a.obj("Target").tag = "bakluckaLocked";
    a.aimAt("Target");
    a.press();
    a.run(0.5);
    EXPECT_TRUE(a.obj("NeedCarkeyText").activeSelf());
    EXPECT_EQ(a.played("needKey"), 1) << "once per press";
    EXPECT_FALSE(a.playing("Target", "bakluckaOpen"));
    // Makes 2.9 seconds since the press with the text still up; the next 0.2 make 3.1, by when it
    // must be gone.
    a.run(2.4);
    EXPECT_TRUE(a.obj("NeedCarkeyText").activeSelf());
    a.run(0.2);
    EXPECT_FALSE(a.obj("NeedCarkeyText").activeSelf());

    // With the key in hand the same locked tag opens, and the key sound stays at one.
    a.hands.flags["havecarKey"] = true;
    a.press();
    a.frame();
    EXPECT_TRUE(a.playing("Target", "bakluckaOpen"));
    EXPECT_EQ(a.played("needKey"), 1);
}

TEST(DoorAction, TheFanHurtsOnceAndThenOffersNothing) {
    DoorAction a;
    a.obj("Target").tag = "fanhurt";
    a.aimAt("Target");
    EXPECT_TRUE(a.button());
    a.press();
    a.frame();
    EXPECT_TRUE(a.playing("Camera", "playerHurt"));
    EXPECT_EQ(a.blood.calls["playerHit"], 1);
    EXPECT_EQ(a.played("ouch"), 1);
    EXPECT_FALSE(a.button());
    // Pressed although the button is gone, to show that the hurt itself is spent and not just its
    // button.
    a.press();
    a.run(0.5);
    EXPECT_EQ(a.blood.calls["playerHit"], 1);
    EXPECT_FALSE(a.button()) << "no longer offered at the fan";
}

TEST(DoorAction, TheWindowOffersNothingWhileHeCrouchesAndOtherwiseJumpsTheWayHeStands) {
    DoorAction a;
    a.obj("Target").tag = "window";
    a.aimAt("Target");
    EXPECT_FALSE(a.button()) << "not at the window";
    // The tag alone is not enough: the window is offered only with this flag set and the player
    // standing.
    a.doors.canJumpOut = true;
    a.crouch.flags["PlayerHukarSig"] = true;
    a.press();
    a.run(0.5);
    EXPECT_FALSE(a.button());
    EXPECT_TRUE(a.obj("Player").activeSelf()) << "no jump while crouching";
    a.crouch.flags["PlayerHukarSig"] = false;
    // No new press is made here. The one from before was kept while he crouched and acts in the
    // first frame after he stands.
    a.frame();
    EXPECT_FALSE(a.obj("Player").activeSelf()) << "standing up, the pending press jumps out";
    EXPECT_FALSE(a.doors.canJumpOut);
    EXPECT_FALSE(a.button());
    EXPECT_FALSE(a.obj("Crouch").activeSelf());
    // Within 2.2 seconds he is switched on again, and by then he is at the Window/Out point.
    a.run(2.2);
    EXPECT_TRUE(a.obj("Player").activeSelf());
    EXPECT_LT(engine::distance(a.obj("Player").position(), a.obj("Window/Out").position()), 0.01f);
}

TEST(DoorAction, AnUnlistedTagLeavesTheButtonAsItWasAndTheFloorOrNothingHidesIt) {
    DoorAction a;
    a.obj("Target").tag = "innerdoorClosed";
    a.aimAt("Target");
    ASSERT_TRUE(a.button());
    a.press();
    // Changed before any frame is stepped, so the press made at the closed door meets the exit
    // door's tag instead.
    a.obj("Target").tag = "exitdoor";  // the exit door opens with the house key only
    a.run(0.5);
    EXPECT_TRUE(a.button());
    EXPECT_FALSE(a.playing("Target", "InnerdoorOpen"));
    EXPECT_TRUE(a.doors.openTheDoor) << "the press stays pending";
    // The floor's tag, unlike an unlisted one, hides the button and also drops the pending press.
    a.obj("Target").tag = "golv";
    a.frame();
    EXPECT_FALSE(a.button());
    EXPECT_FALSE(a.doors.openTheDoor);
    // Brings the button back first, so that its disappearance below comes from the empty ray and
    // not from the floor.
    a.obj("Target").tag = "innerdoorClosed";
    a.frame();
    a.aimAt(engine::Vec3{0, 1.5f, -30});
    EXPECT_FALSE(a.button()) << "the ray meets nothing";
}

TEST(DoorAction, TheGaragePortOpensAndItsColliderGoes) {
    DoorAction a;
    a.obj("Target").tag = "garageport";
    a.aimAt("Target");
    a.press();
    a.frame();
    // The port's clip plays on its own object, while the collider that was hit is gone from the
    // world by this second frame.
    a.frame();
    EXPECT_TRUE(a.playing("GaragePortAnim", "garageportOpen"));
    EXPECT_EQ(a.h.world.findAny("Target"), nullptr);
}

TEST(DoorAction, TheGuillotineLeverWorksOnceAndIsThenUntagged) {
    DoorAction a;
    a.obj("Target").tag = "giljotinspak";
    a.aimAt("Target");
    a.press();
    a.frame();
    EXPECT_TRUE(a.playing("Giljotin", "giljotinOn"));
    // Untagging is what makes the lever work once: a later look finds nothing to offer.
    EXPECT_EQ(a.obj("Target").tag, "Untagged");
    EXPECT_FALSE(a.button());
}

TEST(DoorAction, TheSteamLeverSwitchesTheSteamAndHerFlagBothWays) {
    DoorAction a;
    a.aimAt("Sauna/BastuSpak");
    a.press();
    a.frame();
    EXPECT_EQ(a.obj("Sauna/BastuSpak").tag, "bastuspakOn");
    EXPECT_TRUE(a.her().bastuswitchOn);
    EXPECT_TRUE(a.obj("Sauna/BastuSteam").getComponent<engine::ParticleEmitter>()->emitting);
    // A request left standing would switch the steam off again in this frame.
    a.frame();
    EXPECT_EQ(a.obj("Sauna/BastuSpak").tag, "bastuspakOn") << "once per press";
    // Any value other than 20 would do; switching off must put the timer back to 20.
    a.her().bastuTimer = 3;
    a.press();
    a.frame();
    EXPECT_EQ(a.obj("Sauna/BastuSpak").tag, "bastuspakOff");
    EXPECT_FALSE(a.her().bastuswitchOn);
    EXPECT_FLOAT_EQ(a.her().bastuTimer, 20);
    EXPECT_EQ(a.played("switch"), 2);
}

TEST(DoorAction, TheSaunaBarGoesDownOnlyOnAClosedDoorAndWithHerInsideCutsTheDoorAndCallsHer) {
    DoorAction a;
    // An open door refuses the bar altogether: no button, and the bar keeps its raised tag in
    // spite of the press.
    a.obj("Sauna/BastuDoor").tag = "innerdoorOpen";
    a.aimAt("Sauna/BastuBom");
    a.press();
    a.frame();
    EXPECT_FALSE(a.button()) << "nothing at all while the door is open";
    EXPECT_EQ(a.obj("Sauna/BastuBom").tag, "bastubomUppe");

    a.obj("Sauna/BastuDoor").tag = "innerdoorClosed";
    // With her inside, lowering the bar also switches on the noise object.
    a.her().vexmorInBastu = true;
    a.press();
    a.frame();
    EXPECT_EQ(a.obj("Sauna/BastuBom").tag, "Untagged");
    EXPECT_EQ(a.obj("Sauna/BastuDoor").tag, "bastudoorLocked");
    EXPECT_TRUE(a.her().bastuBomNere);
    EXPECT_TRUE(a.obj("Sauna/BastuDoor").getComponent<engine::NavMeshObstacle>()->carving);
    EXPECT_TRUE(a.obj("Sauna/NoiceObjectBastu").activeSelf());
    EXPECT_FALSE(a.doors.openTheDoor);
    // The bar is untagged while it moves, so it cannot be pressed again until it settles about a
    // second later.
    a.run(1.05);
    EXPECT_EQ(a.obj("Sauna/BastuBom").tag, "bastubomNere");
    EXPECT_FALSE(a.obj("Sauna/NoiceObjectBastu").activeSelf()) << "the noise calls her for a second";

    // A value to be cleared: raising the bar must reset this timer to zero as well as stop the
    // door's carving.
    a.her().bastuSafeTimer = 5;
    a.press();
    a.frame();
    EXPECT_FALSE(a.obj("Sauna/BastuDoor").getComponent<engine::NavMeshObstacle>()->carving);
    EXPECT_FALSE(a.her().bastuBomNere);
    EXPECT_FLOAT_EQ(a.her().bastuSafeTimer, 0);
    a.run(1.05);
    EXPECT_EQ(a.obj("Sauna/BastuBom").tag, "bastubomUppe");
    // The locked tag is lifted only once the bar has settled, which makes the door usable again.
    EXPECT_EQ(a.obj("Sauna/BastuDoor").tag, "innerdoorClosed");
}

// Hiding switches the player off, and the door action with him: the bar
// must still settle, or it would stay untagged and out of reach for good.
TEST(DoorAction, TheBarSettlesWhenThePlayerIsSwitchedOffRightAfterLoweringIt) {
    DoorAction a;
    a.aimAt("Sauna/BastuBom");
    a.press();
    a.frame();
    ASSERT_EQ(a.obj("Sauna/BastuBom").tag, "Untagged");
    // The door action sits on the eye, so switching it off stops whatever depends on that
    // component running.
    a.obj("Eye").setActive(false);
    a.run(1.05);
    EXPECT_EQ(a.obj("Sauna/BastuBom").tag, "bastubomNere");
    a.obj("Eye").setActive(true);
    // The same is checked on the way up, where a stuck bar would be just as unreachable.
    a.press();
    a.frame();
    a.obj("Eye").setActive(false);
    a.run(1.05);
    EXPECT_EQ(a.obj("Sauna/BastuBom").tag, "bastubomUppe");
}

// The barred door, once it turned locked, opens by itself; raising the bar
// afterwards must not call the open door closed, or no press could shut it.
TEST(DoorAction, RaisingTheBarLeavesADoorThatOpenedMeanwhileOpenAndClosable) {
    DoorAction a;
    a.aimAt("Sauna/BastuBom");
    a.press();
    a.run(1.1);
    // Played directly on the door, in place of whatever would open it in the house, while the bar
    // is down.
    a.play("Sauna/BastuDoor", "InnerdoorOpen");
    a.run(1.1);
    ASSERT_EQ(a.obj("Sauna/BastuDoor").tag, "innerdoorOpen");
    a.aimAt("Sauna/BastuBom");
    a.press();
    a.run(1.1);
    // The bar has been raised and has settled, yet the tag still says open, which is what the
    // closing press below relies on.
    EXPECT_EQ(a.obj("Sauna/BastuDoor").tag, "innerdoorOpen");
    a.lookFrom({28.5f, 1.5f, 0.9f}, 90);
    a.press();
    a.frame();
    EXPECT_TRUE(a.playing("Sauna/BastuDoor", "InnerdoorClose"));
}

TEST(DoorAction, TheDoorOpenerButtonShowsAtADoorOpenerAndGoesAtNothingOrUntagged) {
    struct Step {
        const char* tag;  // nullptr: the ray meets nothing
        bool shown;
    };
    DoorAction a;
    // The steps share one room, so each starts from the button state the last one left. The
    // floor's tag shows the button because it leaves it as it was, and the door opener comes back
    // before the empty ray so that there is something to hide.
    for (Step s : {Step{"dooropener", true}, Step{"golv", true}, Step{"Untagged", false}, Step{"dooropener", true},
                   Step{nullptr, false}}) {
        SCOPED_TRACE(s.tag ? s.tag : "nothing");
        if (s.tag) {
            a.obj("Target").tag = s.tag;
            a.aimAt("Target");
        } else {
            a.aimAt(engine::Vec3{0, 1.5f, -30});
        }
        // No frame is stepped here because both ways of aiming already end with one.
        EXPECT_EQ(a.obj("HitDoorButton").activeSelf(), s.shown);
    }
}
