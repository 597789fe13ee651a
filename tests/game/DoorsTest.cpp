/*
 * Checks how doors, drawers, lids, the prison cell, a sliding door, a window, a secret door and a
 * broken car door behave over time in the Doors scene. Each test builds its own world, so nothing
 * carries over from one to the next. A test starts an animation clip, sets a field or walks
 * someone into place, steps the world, and then reads tags, sounds, colliders and active flags.
 * Delays are pinned by one check shortly before the expected moment and one shortly after it, so a
 * changed delay in the game needs changed numbers here.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/world/Door.h"
#include "game/world/PlayerWindowController.h"
#include "game/world/destroyCarDoor.h"
#include "game/world/doorSlide.h"
#include "game/world/prisonDoorOpenClose.h"
#include "tests/game/DoorRoom.h"
#include "tests/game/StandIn.h"
#include "tests/game/Walk.h"

namespace {
// One of each door, drawer and lid, far apart, with a player capsule and a crate.
struct Doors : FixtureRoom {
    // FixtureRoom has already run one frame when a test body starts, so tests see the scene after
    // its first step and not as it was loaded.
    Doors() : FixtureRoom("Doors") {}
    static std::string at(const std::string& door) { return "Doors/" + door; }
    // obj throws on an unknown path, but the component is dereferenced without a check, here and
    // in the helpers below. The scene object must carry the component that the helper asks for.
    Door& watcher(const std::string& door) { return *obj(at(door)).getComponent<Door>(); }
    const std::string& tag(const std::string& door) { return obj(at(door)).tag; }
    bool carving(const std::string& door) { return obj(at(door)).getComponent<engine::NavMeshObstacle>()->carving; }
    engine::Collider& solid(const std::string& door) { return *obj(at(door)).getComponent<engine::BoxCollider>(); }
    engine::Collider& capsule(const char* who) { return *obj(who).getComponent<engine::Collider>(); }
    // Asks about this one pair of colliders. A collider that is switched off altogether is a
    // different case, seen through solid().enabled().
    bool passesThrough(const std::string& door, const char* who) {
        return engine::PhysicsWorld::of(h.world)->collisionIgnored(solid(door), capsule(who));
    }
    void walkTo(const char* who, engine::Vec3 to) { walk(h.world, obj(who), to); }
    // Puts someone a few metres in front of a door, then walks him into its volume.
    void walkInto(const char* who, const std::string& door, engine::Vec3 offset = {}) {
        // He is put down 6 units in front and the world steps once with him there, so he enters
        // the volume by walking the last 5 units and not by appearing in it. The offset applies to
        // both ends, which keeps the path straight.
        obj(who).setPosition(awayFrom(door) + offset);
        frame();
        walkTo(who, inVolume(door) + offset);
    }
    // Both points lie on the negative z side of the door, 1.38 above its position. For a door at z
    // 10, inVolume gives z 9 and awayFrom gives z 4.
    engine::Vec3 inVolume(const std::string& door) { return obj(at(door)).position() + engine::Vec3{0, 1.38f, -1}; }
    engine::Vec3 awayFrom(const std::string& door) { return obj(at(door)).position() + engine::Vec3{0, 1.38f, -6}; }
};

// How a door gets out of the way while it moves: its collider stays on but ignores the player, its
// collider is switched off for everyone, or nothing changes.
enum class Moves { PlayerWalksThrough, ColliderOff, Still };

// What one kind must show through a full opening and closing. The delay is the time in seconds
// from the start of a clip until the tag settles. carves says whether its obstacle carves from the
// opening until the closing has settled. closeSound is the sound clip heard on closing, which for
// some kinds is the opening one again.
struct Kind {
    const char* door;
    const char* openClip;
    const char* closeClip;
    const char* openTag;
    const char* closedTag;
    float delay;
    bool carves;
    Moves moves;
    const char* closeSound;
};

// A new kind needs a row here and an object of that name under Doors in the scene. Tags are
// compared exactly, case included: the clip InnerdoorOpen settles on the tag innerdoorOpen.
const Kind kKinds[] = {
    {"OpenCloseDoors", "InnerdoorOpen", "InnerdoorClose", "innerdoorOpen", "innerdoorClosed", 1, true,
     Moves::PlayerWalksThrough, "close"},
    {"OpenCloseDoorVind", "InnerdoorOpen", "InnerdoorClose", "innerdoorOpen", "innerdoorLocked", 1, true,
     Moves::PlayerWalksThrough, "close"},
    {"OpenCloseSmallDoors", "SmallDoorOpen", "SmallDoorClose", "smalldoorOpen", "smalldoorClosed", 1, true,
     Moves::PlayerWalksThrough, "close"},
    {"openCloseBaklucka", "bakluckaOpen", "bakluckaClose", "bakluckaOpen", "bakluckaClosed", 1, false,
     Moves::PlayerWalksThrough, "close"},
    {"openCloseMotorhuv", "motorhuvOpen", "motorhuvClose", "motorhuvOpen", "motorhuvClosed", 1, false,
     Moves::PlayerWalksThrough, "close"},
    {"OpenCloseGarde1", "Garde1Open", "Garde1Close", "garde1Open", "garde1Closed", 0.5f, true, Moves::ColliderOff,
     "close"},
    {"OpenCloseKitchenDoor1", "KitchenDoor1Open", "KitchenDoor1Close", "kitchenDoor1Open", "kitchenDoor1Closed", 0.5f,
     true, Moves::ColliderOff, "open"},
    {"OpenCloseKitchenDoor2", "KitchenDoor2Open", "KitchenDoor2Close", "kitchenDoor2Open", "kitchenDoor2Closed", 0.5f,
     false, Moves::ColliderOff, "open"},
    {"OpenCloseKyl", "KylOpen", "KylClose", "kylOpen", "kylClosed", 0.5f, true, Moves::ColliderOff, "open"},
    {"OpenCloseLoda1", "Loda1Open", "Loda1Close", "loda1Open", "loda1Closed", 0.5f, false, Moves::Still, "close"},
    {"OpenCloseLoda2", "Loda2Open", "Loda2Close", "loda2Open", "loda2Closed", 0.5f, false, Moves::Still, "close"},
    {"openCloseVitrindoorL", "VitrindoorHallLOpen", "VitrindoorHallLClose", "vitrindoorLopen", "vitrindoorLclosed", 1,
     true, Moves::ColliderOff, "open"},
    {"openCloseVitrindoorR", "VitrindoorHallOpen", "VitrindoorHallClose", "vitrindoorRopen", "vitrindoorRclosed", 1,
     true, Moves::ColliderOff, "open"},
    {"openCloseVitrindoorVRL", "VitrindoorVRLOpen", "VitrindoorVRLClose", "vitrindoorVRLopen", "vitrindoorVRLclosed", 1,
     true, Moves::ColliderOff, "open"},
    {"openCloseVitrindoorVRR", "VitrindoorVRROpen", "VitrindoorVRRClose", "vitrindoorVRRopen", "vitrindoorVRRclosed", 1,
     true, Moves::ColliderOff, "open"},
};
}  // namespace

TEST(Doors, EveryKindIsUntaggedWhileItMovesAndSettlesOnItsOwnTagAfterItsDelay) {
    Doors d;
    // All kinds share one world and are opened and closed one after the other, in table order.
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.door);
        d.play(Doors::at(k.door), k.openClip);
        // One frame must be enough for the door to notice that its clip has started.
        d.frame();
        EXPECT_TRUE(d.watcher(k.door).DoorOpen);
        EXPECT_EQ(d.tag(k.door), "Untagged");
        EXPECT_EQ(d.sounds(Doors::at(k.door), "open"), 1);
        EXPECT_EQ(d.carving(k.door), k.carves) << "carves while open";
        EXPECT_EQ(d.solid(k.door).enabled(), k.moves != Moves::ColliderOff);
        // With a delay of 1 s this makes 48 frames since the clip started, or 0.96 s, so the door
        // is still moving. The 5 frames below bring it to 1.06 s, past the delay. With 0.5 s the
        // two checks fall at 0.46 s and 0.56 s.
        d.run(k.delay - 0.06);
        EXPECT_EQ(d.tag(k.door), "Untagged");
        d.run(0.1);
        EXPECT_EQ(d.tag(k.door), k.openTag);
        EXPECT_TRUE(d.solid(k.door).enabled());

        // The closing clip starts about a second after the opening one, well before the four
        // seconds after which OpenCloseDoorVind shuts by itself.
        d.play(Doors::at(k.door), k.closeClip);
        d.frame();
        EXPECT_FALSE(d.watcher(k.door).DoorOpen);
        EXPECT_EQ(d.tag(k.door), "Untagged");
        // Sounds are counted from the loading of the scene. A kind that closes with the opening
        // sound has therefore played "open" twice by now, while the others have played "close"
        // once.
        EXPECT_EQ(d.sounds(Doors::at(k.door), k.closeSound), k.closeSound == std::string("open") ? 2 : 1);
        // The obstacle has to outlast the start of the closing clip, and stops carving only when
        // the closed tag is set.
        EXPECT_EQ(d.carving(k.door), k.carves) << "until the closing settles";
        EXPECT_EQ(d.solid(k.door).enabled(), k.moves != Moves::ColliderOff);
        d.run(k.delay + 0.04);
        EXPECT_EQ(d.tag(k.door), k.closedTag);
        EXPECT_FALSE(d.carving(k.door));
        EXPECT_TRUE(d.solid(k.door).enabled());
    }
}

TEST(Doors, AnOpeningClipOnAnOpenDoorIsIgnored) {
    Doors d;
    d.play(Doors::at("OpenCloseDoors"), "InnerdoorOpen");
    d.run(1.2);
    // The door settled at 1 s. Were this second clip taken for a new opening, the tag would be
    // Untagged again and a second sound counted; 0.1 s is too short for the door to settle again
    // and hide that.
    d.play(Doors::at("OpenCloseDoors"), "InnerdoorOpen");
    d.run(0.1);
    EXPECT_EQ(d.tag("OpenCloseDoors"), "innerdoorOpen");
    EXPECT_EQ(d.sounds(Doors::at("OpenCloseDoors"), "open"), 1);
}

TEST(Doors, ALockedDoorOpensWithTheUnlockingSoundAndAClosedOneWithTheOpeningSound) {
    for (const char* door : {"OpenCloseDoors", "OpenCloseDoorVind"}) {
        SCOPED_TRACE(door);
        Doors d;
        // The tag the door has when its clip starts decides the sound, so it is set before play.
        d.obj(Doors::at(door)).tag = "innerdoorLocked";
        d.play(Doors::at(door), "InnerdoorOpen");
        d.frame();
        EXPECT_EQ(d.sounds(Doors::at(door), "unlock"), 1);
        EXPECT_EQ(d.sounds(Doors::at(door), "open"), 0);
    }
}

TEST(Doors, TheLockRattlesAtMostOncePerHoldHoweverOftenTheLockedClipStarts) {
    struct Case {
        const char* door;
        int rattlesIn2_5s;  // held 1 s on an inner door, 1.3 s on the self-closing one
    };
    // With a hold of 1 s, rattles start at about 0, 1 and 2 s, which makes 3 within 2.5 s. With
    // 1.3 s they start at 0 and 1.3 s, and the next would be due at 2.6 s, too late to count.
    for (Case c : {Case{"OpenCloseDoors", 3}, Case{"OpenCloseDoorVind", 2}}) {
        SCOPED_TRACE(c.door);
        Doors d;
        d.obj(Doors::at(c.door)).tag = "innerdoorLocked";
        // 125 frames of 0.02 s are the 2.5 s of the table. The clip is started anew on each of
        // them, so only the hold keeps the count down.
        for (int i = 0; i < 125; ++i) {
            d.play(Doors::at(c.door), "InnerdoorLocked");
            d.frame();
        }
        EXPECT_EQ(d.sounds(Doors::at(c.door), "rattle"), c.rattlesIn2_5s);
        EXPECT_EQ(d.tag(c.door), "innerdoorLocked") << "a rattle leaves it locked";
    }
}

TEST(Doors, TheSelfClosingDoorShutsFourSecondsAfterItOpenedAndLocksAgain) {
    Doors d;
    d.play(Doors::at("OpenCloseDoorVind"), "InnerdoorOpen");
    d.run(3.9);
    EXPECT_EQ(d.tag("OpenCloseDoorVind"), "innerdoorOpen");
    EXPECT_FALSE(d.playing(Doors::at("OpenCloseDoorVind"), "InnerdoorClose"));
    // This reaches 4.1 s after the opening, just past the four seconds. The closing then needs its
    // own 1 s delay before the tag settles, hence the further second below.
    d.run(0.2);
    EXPECT_TRUE(d.playing(Doors::at("OpenCloseDoorVind"), "InnerdoorClose"));
    EXPECT_EQ(d.tag("OpenCloseDoorVind"), "Untagged");
    d.run(1);
    EXPECT_EQ(d.tag("OpenCloseDoorVind"), "innerdoorLocked");
    EXPECT_FALSE(d.carving("OpenCloseDoorVind"));
}

// The player let through while a door moves gets his collisions back when
// he leaves its volume, even if the door settled while he stood in it.
TEST(Doors, ThePlayerWalksThroughAMovingDoorAndNotThroughItOnceItHasSettledAndHeLeft) {
    struct Case {
        const char* door;
        const char* openClip;
    };
    for (Case c : {Case{"OpenCloseDoors", "InnerdoorOpen"}, Case{"OpenCloseSmallDoors", "SmallDoorOpen"},
                   Case{"openCloseBaklucka", "bakluckaOpen"}}) {
        const char* door = c.door;
        SCOPED_TRACE(door);
        Doors d;
        d.play(Doors::at(door), c.openClip);
        d.frame();
        d.walkInto("Player", door);
        EXPECT_TRUE(d.passesThrough(door, "Player")) << "while it moves";
        // The crate walks half a unit to the side, because the player is still standing in the
        // middle of the volume.
        d.walkInto("Crate", door, {0.5f, 0, 0});
        EXPECT_FALSE(d.passesThrough(door, "Crate")) << "only the player is let through";
        // This outlasts the 1 s delay of these three doors, so the door settles with the player
        // still inside and only his walking out is left to restore the pair.
        d.run(1.2);
        ASSERT_FALSE(d.watcher(door).DoorMoving);
        d.walkTo("Player", d.awayFrom(door));
        EXPECT_FALSE(d.passesThrough(door, "Player")) << "out of the volume of a settled door";
    }
}

TEST(Doors, ADrawerNeverSwitchesItsColliderAndACupboardDoorSwitchesItsOwnOffWhileItMoves) {
    Doors d;
    d.play(Doors::at("OpenCloseLoda1"), "Loda1Open");
    d.play(Doors::at("OpenCloseKyl"), "KylOpen");
    d.frame();
    // He walks into the volume of the cupboard door, where a door of the other sort would start to
    // ignore him.
    d.walkInto("Player", "OpenCloseKyl");
    EXPECT_TRUE(d.solid("OpenCloseLoda1").enabled());
    EXPECT_FALSE(d.passesThrough("OpenCloseLoda1", "Player"));
    EXPECT_FALSE(d.solid("OpenCloseKyl").enabled());
    EXPECT_FALSE(d.passesThrough("OpenCloseKyl", "Player")) << "no pair is switched, the collider is off";
}

namespace {
struct Prison : Doors {
    StandIn& lamp = StandIn::on(obj("Prison/Kamera/Kameralampa"), "camLampBlink", {"soundOff"});
    EnemyAIVexmor& her() { return *obj("VexmorParent").getComponent<EnemyAIVexmor>(); }
    const std::string& tag() { return obj("Prison/prisonDoor").tag; }
    void close() {
        play("Prison/prisonDoor", "prisondoorClose");
        // Long enough for the door to settle on its locked tag before the caller goes on.
        run(1.1);
    }
};
}  // namespace

TEST(PrisonDoor, StartsOpenAndUntaggedAndClosesIntoLockedWithItsBarsReadyToCut) {
    Prison p;
    EXPECT_TRUE(p.obj("Prison/prisonDoor").getComponent<Door>()->DoorOpen);
    EXPECT_EQ(p.tag(), "Untagged");
    p.close();
    EXPECT_EQ(p.tag(), "prisondoorlocked");
    EXPECT_TRUE(p.obj("Prison/PrisonDoorTrigger").activeSelf());
    EXPECT_EQ(p.obj("Prison/prisonDoor/Sprint1").tag, "sprint1");
    EXPECT_EQ(p.obj("Prison/prisonDoor/Sprint2").tag, "sprint2");
    // The half minute runs from the settling of the door, not from the start of its clip: here
    // 30.9 s have passed since the clip started and the hint is still off.
    p.run(29.8);
    EXPECT_FALSE(p.obj("Prison/prisonDoor/Sprint1/Sparkle1").activeSelf());
    p.run(0.3);
    EXPECT_TRUE(p.obj("Prison/prisonDoor/Sprint1/Sparkle1").activeSelf()) << "a hint after half a minute";
    EXPECT_TRUE(p.obj("Prison/prisonDoor/Sprint2/Sparkle2").activeSelf());
}

TEST(PrisonDoor, ACutBarDropsASecondLaterAndIsGoneFiveSecondsAfterThat) {
    Prison p;
    p.play("Prison/prisonDoor/Sprint1", "sprintAnim");
    // The bar is to drop 1 s after its clip starts and to vanish 5 s after that. The checks fall
    // at 0.9 s and 1.1 s for the drop, and at 5.9 s and 6.1 s for the removal.
    p.run(0.9);
    auto* body = p.obj("Prison/prisonDoor/Sprint1").getComponent<engine::Rigidbody>();
    EXPECT_TRUE(body->isKinematic);
    p.run(0.2);
    EXPECT_FALSE(body->isKinematic);
    p.run(4.8);
    EXPECT_NE(p.h.world.findAny("Prison/prisonDoor/Sprint1"), nullptr);
    p.run(0.2);
    EXPECT_EQ(p.h.world.findAny("Prison/prisonDoor/Sprint1"), nullptr);
}

TEST(PrisonDoor, WithBothBarsCutTheDoorFallsOutTwoSecondsLaterAndGoesFifteenSecondsAfter) {
    Prison p;
    p.close();
    p.her().playerInPrison = true;
    auto& door = *p.obj("Prison/prisonDoor").getComponent<prisonDoorOpenClose>();
    // The bars are reported gone directly, without playing their clips, so the two seconds count
    // from here.
    door.sprint1Bort = door.sprint2Bort = true;
    p.frame();
    EXPECT_TRUE(p.obj("Prison/PrisonGaller").getComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(p.obj("Prison/PrisonGallerColliders").activeSelf());
    EXPECT_FALSE(p.obj("Prison/KameraSeeTrigger").activeSelf());
    p.run(1.9);
    // The door has no body at all until it falls, so its absence shows that it still hangs in
    // place.
    EXPECT_EQ(p.obj("Prison/prisonDoor").getComponent<engine::Rigidbody>(), nullptr);
    p.run(0.2);
    auto* body = p.obj("Prison/prisonDoor").getComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(p.tag(), "Untagged");
    EXPECT_FALSE(p.her().playerInPrison);
    EXPECT_FALSE(p.obj("Prison/PrisonDoorTrigger").activeSelf());
    EXPECT_TRUE(p.lamp.flags["soundOff"]) << "the camera lamp stops";
    // The removal is due 2 + 15 = 17 s after the bars went. This check falls at about 16.9 s and
    // the next at 17.2 s. After that, neither door nor body may be used, since their object is
    // gone.
    p.run(14.8);
    EXPECT_NE(p.h.world.findAny("Prison/prisonDoor"), nullptr);
    p.run(0.3);
    EXPECT_EQ(p.h.world.findAny("Prison/prisonDoor"), nullptr);
}

TEST(PrisonDoor, SheOpensTheCellOnceWhenSheComesForThePlayer) {
    Prison p;
    p.close();
    p.obj("Prison/PrisonDoorTrigger").setActive(true);
    p.her().playerInPrison = true;
    p.walkTo("VexmorParent", {200, 0, -1});
    EXPECT_FALSE(p.playing("Prison/prisonDoor", "prisondoorOpen")) << "only when she is after him";
    // She has to leave and come back, so that the second approach differs from the first only in
    // her following him.
    p.walkTo("VexmorParent", {200, 0, -8});
    p.her().vexmorIsFollow = true;
    p.walkTo("VexmorParent", {200, 0, -1});
    EXPECT_TRUE(p.playing("Prison/prisonDoor", "prisondoorOpen"));
    EXPECT_FALSE(p.her().playerInPrison);
    EXPECT_FALSE(p.obj("Prison/PrisonDoorTrigger").activeSelf());
    EXPECT_FALSE(p.obj("Prison/KameraSeeTrigger").activeSelf());
    p.run(1.1);
    // The cell is closed again before she returns, still following, so a second opening would show
    // as the clip playing.
    p.close();
    p.walkTo("VexmorParent", {200, 0, -8});
    p.walkTo("VexmorParent", {200, 0, -1});
    EXPECT_FALSE(p.playing("Prison/prisonDoor", "prisondoorOpen")) << "once";
}

// A long frame used to carry the door past its ends.
TEST(SlidingDoor, SlidesOpenWhileThePlateIsHeldAndStopsExactlyAtEitherEnd) {
    Doors d;
    auto& slide = *d.obj("SlidingDoor").getComponent<doorSlide>();
    slide.plattaTryck = true;
    slide.StartSound();
    // Ten frames of 0.25 s, each more than twelve times the usual step. The door must land on the
    // end value itself, not where its last step would have carried it.
    for (int i = 0; i < 10; ++i) d.h.world.frame(0.25f);
    EXPECT_FLOAT_EQ(d.obj("SlidingDoor").position().x, 24.465f);
    EXPECT_TRUE(slide.maxH);
    EXPECT_TRUE(slide.stopsound);
    EXPECT_FALSE(d.obj("SlidingDoor").getComponent<engine::AudioSource>()->isPlaying()) << "the grinding stops";
    slide.plattaTryck = false;
    // A single frame off the plate must clear both flags. The door then slides back towards the
    // higher x, from 24.465 to 30.911.
    d.h.world.frame(0.25f);
    EXPECT_FALSE(slide.maxH);
    EXPECT_FALSE(slide.stopsound);
    for (int i = 0; i < 10; ++i) d.h.world.frame(0.25f);
    EXPECT_FLOAT_EQ(d.obj("SlidingDoor").position().x, 30.911f);
    EXPECT_TRUE(slide.maxV);
}

TEST(Window, JumpingOutGivesControlBackAfter2_1SecondsAndInAfter1_75WithoutHerSeeingHim) {
    struct Case {
        const char* name;
        // A member pointer lets both directions run through the same checks. The camera shown is
        // the one on the side he leaves: CamIndoor for the jump out.
        void (PlayerWindowController::*jump)();
        double seconds;
        const char* landing;
        const char* cam;
    };
    for (Case c : {Case{"out", &PlayerWindowController::jumpOut, 2.1, "Window/Out", "Window/CamIndoor"},
                   Case{"in", &PlayerWindowController::jumpIn, 1.75, "Window/In", "Window/CamOutdoor"}}) {
        SCOPED_TRACE(c.name);
        Doors d;
        d.obj("VexmorParent").getComponent<EnemyAIVexmor>()->seePlayer = true;
        (d.obj("Window").getComponent<PlayerWindowController>()->*c.jump)();
        // No frame has run since the jump, so these changes must happen within the call itself.
        EXPECT_FALSE(d.obj("VexmorParent").getComponent<EnemyAIVexmor>()->seePlayer);
        EXPECT_FALSE(d.obj("Player").activeSelf());
        EXPECT_TRUE(d.obj(c.cam).activeSelf());
        EXPECT_TRUE(d.obj("Window/Hole").activeSelf());
        // For the jump in, this is 85 steps or 1.7 s, and the player is still away. Five more make
        // 1.8 s, past the 1.75 s.
        d.run(c.seconds - 0.05);
        EXPECT_FALSE(d.obj("Player").activeSelf());
        d.run(0.1);
        EXPECT_TRUE(d.obj("Player").activeSelf());
        EXPECT_LT(engine::distance(d.obj("Player").position(), d.obj(c.landing).position()), 0.01f);
        EXPECT_FALSE(d.obj(c.cam).activeSelf());
        EXPECT_FALSE(d.obj("Window/Hole").activeSelf());
        EXPECT_TRUE(d.obj("CrouchButton").activeSelf());
    }
}

TEST(SecretDoor, ThePlayerWalkingInOpensItFullyOnce) {
    Doors d;
    d.walkTo("Player", {0, 1.38f, 148});
    EXPECT_TRUE(d.playing("SecretDoor", "SecretDoorOpen"));
    EXPECT_TRUE(d.obj("SecretDoorSound").activeSelf());
    d.frame();
    // With its trigger gone, the door cannot be set off a second time.
    EXPECT_EQ(d.h.world.findAny("SecretDoorTrigger"), nullptr);
}

TEST(BrokenCarDoor, GoesTwentySecondsAfterItWasKnockedOff) {
    Doors d;
    // Longer than the twenty seconds, to show that the time counts from the flag set below and not
    // from the loading of the scene.
    d.run(30);
    ASSERT_NE(d.h.world.findAny("BrokenCarDoor"), nullptr) << "only once knocked off";
    d.obj("BrokenCarDoor").getComponent<destroyCarDoor>()->destroyBrokenCardorr = true;
    d.run(19.9);
    EXPECT_NE(d.h.world.findAny("BrokenCarDoor"), nullptr);
    d.run(0.2);
    EXPECT_EQ(d.h.world.findAny("BrokenCarDoor"), nullptr);
}
