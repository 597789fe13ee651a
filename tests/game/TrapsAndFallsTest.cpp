/*
 * Plays through the bear trap, the blood overlays and the falls on the player's rig, and ends with
 * the menu's trap in a bare world. The tests put the player or a finger in place, run the world
 * for a measured time and compare bars, volumes, flags and sounds with the expected rates. Trap
 * tests start from a player who is already caught and looking at the trap, and drive the remove
 * button by touch. The fall tests move the player straight to a zone by position and let gravity
 * do the rest.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/FillBar.h"
#include "game/audio/backgroundSound.h"
#include "game/days/endDay.h"
#include "game/days/playerCaught.h"
#include "game/days/startNewDay.h"
#include "game/enemy/BearTrap.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/frame/ButtonClicks.h"
#include "game/menus/clickBeartrapMenu.h"
#include "game/player/BearTrapRelease.h"
#include "game/player/playerFallingSound.h"
#include "game/player/playerInBeartrap.h"
#include "tests/game/PlayerRig.h"
#include "tests/game/StandIn.h"

using engine::TouchPhase;

namespace {
// Shared by the position, visibility and component lookups, so they all mean the same button.
constexpr const char* kTrapButton = "HUD/ActionButtons/TrapButton";

// The rig with the player caught in a trap at his feet, looking down at it.
struct Trapped : PlayerRig {
    engine::Object* trap = nullptr;
    float x = 0, y = 0;  // the remove button's centre

    // The order counts: the player settles on the floor, the trap appears under him and gets time
    // to catch him, and only then does he look down. The frame after that lets the look take
    // effect before the button's centre is read.
    Trapped() {
        world.run(0.3);
        trap = world.instantiate({"BearTrap"}, {0, 0, 0}, {});
        world.run(0.3);
        look(90);
        frame();
        std::tie(x, y) = centreOf(kTrapButton);
    }
    // Sets the pitch of the head in degrees: 90 looks straight down at the trap, 0 straight ahead.
    void look(float pitchDown) { object("Player/CameraShakeAnim").setLocalEulerAngles({pitchDown, 0, 0}); }
    float bar() { return component<engine::FillBar>("HUD/ActionButtons/TrapBar").fillAmount; }
    bool buttonShown() { return component<engine::ScreenPicture>(kTrapButton).enabled(); }
    // An instantiated trap carries "(Clone)" in its name, so this counts the trap made in the
    // constructor until it is removed.
    bool stillTrapped() { return world.count("BearTrap(Clone)") == 1; }
    // A finger lands on the button and rests there for this long.
    void hold(double seconds) {
        // The landing takes a frame of its own before the timed ones. The finger is still down
        // when this returns, so a test can go on feeding it or lift it.
        touch(TouchPhase::Began, x, y);
        for (double t = 0; t < seconds; t += engine::World::kHeadlessFrame) touch(TouchPhase::Stationary, x, y);
    }
};
}  // namespace

TEST(BearTrapRelease, HoldingTheButtonForTwoSecondsWhileLookingAtTheTrapFreesHim) {
    Trapped t;
    ASSERT_EQ(t.trap->tag, "BearTrapActivated");
    // A caught player's capsule is shorter: 2.31 here against 2.76 once he is free.
    EXPECT_FLOAT_EQ(t.capsule().height(), 2.31f);
    EXPECT_TRUE(t.buttonShown());
    EXPECT_TRUE(t.component<removeBeartrap>(kTrapButton).seeTrap);
    EXPECT_EQ(t.bar(), 0) << "the bar starts empty";

    // The bar fills in two seconds, so 1.9 of them give 0.95 and the trap must still be there. The
    // eight frames that follow carry the hold past the full two seconds.
    t.hold(1.9);
    EXPECT_TRUE(t.stillTrapped());
    EXPECT_NEAR(t.bar(), 0.95f, 0.02f);
    for (int i = 0; i < 8; ++i) t.touch(TouchPhase::Stationary, t.x, t.y);
    t.frame();
    EXPECT_FALSE(t.stillTrapped());
    EXPECT_EQ(t.movement().forwardSpeed, 5);
    EXPECT_EQ(t.movement().backwardSpeed, 4);
    EXPECT_EQ(t.movement().sidestepSpeed, 5);
    EXPECT_FLOAT_EQ(t.capsule().height(), 2.76f);
    for (const char* on : {"HUD/JoystickParent", "HUD/CrouchButtonParent", "HUD/AllBedButtons"})
        EXPECT_TRUE(t.object(on).activeSelf()) << on;
    EXPECT_FALSE(t.buttonShown());
    EXPECT_FALSE(t.component<seeBearTrap>("Player/CameraShakeAnim").destroyTrap);
    EXPECT_EQ(t.played("trapOff"), 1);
}

TEST(BearTrapRelease, TheBarStopsAndDrainsWhenTheFingerLiftsSlidesOffOrMoves) {
    enum class Finger { Lifts, SlidesOff, LiftsOutside, Moves };
    struct Case {
        const char* what;
        Finger finger;
    };
    const Case cases[] = {{"lifted on the button", Finger::Lifts},
                          {"slid off and kept still there", Finger::SlidesOff},
                          {"lifted away from the button", Finger::LiftsOutside},
                          {"moving on the button", Finger::Moves}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trapped t;
        // Far enough to the side to miss the button at the same height.
        const float off = t.x + 400;
        if (c.finger == Finger::Moves) {
            t.touch(TouchPhase::Began, t.x, t.y);
            // The finger shifts by one pixel back and forth and reports Moved in each frame, so it
            // stays on the button but never rests. The bar must not start, which leaves nothing to
            // drain, and the case ends here.
            for (int i = 0; i < 150; ++i) t.touch(TouchPhase::Moved, t.x + static_cast<float>(i % 2), t.y);
            EXPECT_EQ(t.bar(), 0) << "a moving finger does not hold";
            continue;
        }
        // 1.5 of the two seconds fill the bar to 0.75; draining for 0.4 seconds at 1 a second then
        // leaves 0.35.
        t.hold(1.5);
        EXPECT_NEAR(t.bar(), 0.75f, 0.02f);
        if (c.finger == Finger::Lifts) t.touch(TouchPhase::Ended, t.x, t.y);
        if (c.finger == Finger::SlidesOff) t.touch(TouchPhase::Moved, off, t.y);
        if (c.finger == Finger::LiftsOutside) t.touch(TouchPhase::Ended, off, t.y);
        t.world.run(0.4);
        EXPECT_NEAR(t.bar(), 0.35f, 0.03f) << "it drains at 1 a second";
        // In this case the finger is still down beside the button, so it keeps reporting that it
        // rests there; that must not fill the bar again. The other two have already lifted, and
        // time alone empties the bar.
        if (c.finger == Finger::SlidesOff)
            for (int i = 0; i < 60; ++i) t.touch(TouchPhase::Stationary, off, t.y);
        else
            t.world.run(1);
        EXPECT_EQ(t.bar(), 0);
        EXPECT_TRUE(t.stillTrapped());
    }
}

TEST(BearTrapRelease, LookingAtTheFloorCancelsAndAWallKeepsTheButton) {
    Trapped t;
    t.hold(1);
    t.look(0);  // the wall in front of him
    // Half the bar is filled by now. Thirty frames of a resting finger must leave it there, since
    // he no longer looks at the trap but has not looked at the floor either.
    for (int i = 0; i < 30; ++i) t.touch(TouchPhase::Stationary, t.x, t.y);
    EXPECT_TRUE(t.buttonShown());
    EXPECT_NEAR(t.bar(), 0.5f, 0.02f) << "neither filling nor draining";

    // Looking at the floor empties the bar at once: two frames are far too few to drain 0.5 at 1 a
    // second.
    t.look(45);  // the floor ahead of the trap
    t.touch(TouchPhase::Stationary, t.x, t.y);
    t.frame();
    EXPECT_FALSE(t.buttonShown());
    EXPECT_FALSE(t.component<seeBearTrap>("Player/CameraShakeAnim").destroyTrap);
    EXPECT_EQ(t.bar(), 0);

    t.look(90);  // back at the trap, the finger still resting: the hold starts over
    // No new landing is fed, so the finger that never lifted must count again. 2.1 seconds cover
    // the whole two from an empty bar.
    for (double s = 0; s < 2.1; s += engine::World::kHeadlessFrame) t.touch(TouchPhase::Stationary, t.x, t.y);
    EXPECT_FALSE(t.stillTrapped());
}

TEST(BearTrapRelease, ATrappedPlayerSheHasStaysTrappedUntilTheDayEnds) {
    Trapped t;
    t.hold(1.5);
    t.component<playerCaught>("Player").vexmorTakePlayer = true;
    // Together with the 1.5 seconds before, this is well over what would free him, so it is her
    // hold on him that keeps the trap shut.
    for (double s = 0; s < 2; s += engine::World::kHeadlessFrame) t.touch(TouchPhase::Stationary, t.x, t.y);
    EXPECT_TRUE(t.stillTrapped());
    EXPECT_EQ(t.movement().forwardSpeed, 0);
    auto& look = t.component<seeBearTrap>("Player/CameraShakeAnim");
    auto& button = t.component<removeBeartrap>(kTrapButton);
    EXPECT_TRUE(look.playerTaken);
    EXPECT_TRUE(button.playerTaken);

    // Long enough for the day to end. The assertion guards the checks after it, which mean
    // something only once that has happened.
    t.world.run(6);
    auto& end = t.component<endDay>("GameController");
    ASSERT_FALSE(end.enDayStart) << "the day has ended";
    EXPECT_FALSE(t.stillTrapped()) << "the end of the day removes the trap";
    EXPECT_FALSE(look.playerTaken);
    EXPECT_FALSE(button.playerTaken);
}

TEST(BloodOverlays, TheTrapsLastsTwentyFourSecondsAndTheBlowsSixAndEitherCanStartOver) {
    // The overlays differ in their start method, fading flag, picture and length, so the first two
    // are given as member pointers and one loop covers both.
    struct Case {
        const char* what;
        void (playerInBeartrap::*start)();
        bool playerInBeartrap::*fading;
        const char* picture;
        double lasts;
    };
    const Case cases[] = {
        {"trap", &playerInBeartrap::playerStuck, &playerInBeartrap::bloodON, "HUD/BloodScreen", 24},
        {"blow", &playerInBeartrap::playerHit, &playerInBeartrap::bloodHitON, "HUD/BloodScreenHit", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRig rig;
        auto& overlays = rig.component<playerInBeartrap>("GameController");
        auto& picture = rig.component<engine::ScreenPicture>(c.picture);
        (overlays.*c.start)();
        EXPECT_TRUE(picture.object().activeSelf());
        EXPECT_FLOAT_EQ(picture.color.a, 0.5f);
        // Starting again halfway must restart the full time. For the trap the second start comes
        // at 12 seconds, and the overlay must still show 23.9 seconds later and be gone after
        // 24.1; a first fade still running would have ended it far too soon.
        rig.world.run(c.lasts / 2);
        (overlays.*c.start)();
        EXPECT_FLOAT_EQ(picture.color.a, 0.5f) << "a second start goes back to opaque";
        rig.world.run(c.lasts - 0.1);
        EXPECT_TRUE(overlays.*c.fading);
        EXPECT_TRUE(picture.object().activeSelf());
        rig.world.run(0.2);
        EXPECT_FALSE(overlays.*c.fading);
        EXPECT_FALSE(picture.object().activeSelf());
    }
}

TEST(Falls, TheAtticFloorGivesWayOnceAndTheDropIsNotDeadly) {
    PlayerRig rig;
    // Stands in for the component the floor looks up by type name, so the test can see its
    // holeOpen flag being set.
    auto& plank = StandIn::on(rig.object("AtticFloor/PlacePlanka"), "placePlanka", {"holeOpen"});
    rig.player().setPosition({-20, 4.5f, 0});
    // Just long enough for the trigger to fire, so the pieces are checked as they are let go. The
    // later run shows where he lands.
    rig.world.run(0.05);
    for (const char* bit : {"AtticFloor/Bit1", "AtticFloor/Bit2", "AtticFloor/Bit3", "AtticFloor/Bit4"})
        EXPECT_FALSE(rig.component<engine::Rigidbody>(bit).isKinematic) << bit;
    EXPECT_TRUE(plank.flags["holeOpen"]);
    EXPECT_EQ(rig.played("floorGives"), 1);
    rig.world.run(2);
    // With its trigger gone the floor cannot give way again, and the sound count below stays at 1.
    EXPECT_EQ(rig.world.count("TriggerFallFloor"), 0);
    EXPECT_LT(rig.player().position().y, 1.8f) << "down on the floor below, among the pieces";
    EXPECT_FALSE(rig.component<EnemyAIVexmor>("VexmorParent").playerFallDeath);
    EXPECT_EQ(rig.played("floorGives"), 1);
}

TEST(Falls, AnArmedLongFallEndsTheDayAndASurvivedDropOrANewDayDisarms) {
    enum class Then { FallsFar, DropsThreeTimes, NewDayThenFallsFar };
    struct Case {
        const char* what;
        Then then;
        bool deadly;
    };
    const Case cases[] = {{"a long fall from the zone", Then::FallsFar, true},
                          {"short drops after a survived one", Then::DropsThreeTimes, false},
                          {"a long fall the next day", Then::NewDayThenFallsFar, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRig rig;
        auto& brain = rig.component<EnemyAIVexmor>("VexmorParent");
        // Height is measured from 1.4, about where his position rests when he stands, so 18.6
        // starts him at y = 20. The two seconds cover the fall and the landing.
        auto dropFrom = [&](float x, float height) {
            rig.player().setPosition({x, 1.4f + height, 0});
            rig.world.run(2);
        };
        if (c.then == Then::FallsFar) {
            dropFrom(-40, 18.6f);  // from inside the zone high over the floor
        } else {
            rig.player().setPosition({-50, 1.4f, 0});  // armed standing in the low zone
            rig.world.run(0.2);
            // Without this the two harmless cases would pass even if the zone had never armed
            // anything.
            ASSERT_TRUE(rig.movement().fallTimerStarted);
            if (c.then == Then::DropsThreeTimes) {
                // Three drops in a row, so that falling time wrongly added up from one to the next
                // would show.
                for (int i = 0; i < 3; ++i) dropFrom(-45, 3);  // about a quarter of a second each
            } else {
                auto& days = rig.component<startNewDay>("GameController");
                // The new day has to disarm him before he falls. The drop is the same 18.6 as in
                // the deadly case, so the height cannot explain a different outcome.
                days.startRoutine(days.newDay());
                dropFrom(-45, 18.6f);
            }
        }
        EXPECT_EQ(brain.playerFallDeath, c.deadly);
        // A deadly fall also stops him and starts the end of the day, so these follow the same
        // expected value. The fall timer below must be off in all three cases.
        EXPECT_EQ(rig.movement().forwardSpeed == 0, c.deadly);
        EXPECT_EQ(rig.component<endDay>("GameController").enDayStart, c.deadly);
        EXPECT_FALSE(rig.movement().fallTimerStarted);
    }
}

TEST(Falls, TheZoneSwapsTheAmbienceForTheWindThatFadesInWhileHeFalls) {
    PlayerRig rig;
    rig.player().setPosition({-40, 20, 0});
    rig.world.run(0.3);
    EXPECT_TRUE(rig.component<backgroundSound>("Ambience").fadeDown);
    EXPECT_GT(rig.component<engine::AudioSource>("WindAmbience").volume, 0) << "fading up from silence";
    auto& wind = rig.component<engine::AudioSource>("FallWind");
    EXPECT_EQ(wind.clip, "wind");
    EXPECT_TRUE(wind.isPlaying());
    // 0.3 seconds at 2.2 a second make 0.66; the tolerance leaves room for the frame or two before
    // the fade begins.
    EXPECT_NEAR(wind.volume, 0.62f, 0.06f) << "2.2 a second";
    rig.world.run(0.3);
    // By 0.6 seconds the rate alone would give 1.32, so exactly 1 shows that the volume is capped.
    EXPECT_FLOAT_EQ(wind.volume, 1);
    EXPECT_FALSE(rig.component<playerFallingSound>("FallWind").fadingSound);
    rig.world.run(1.5);  // landed
    EXPECT_FLOAT_EQ(wind.volume, 0) << "silent half a second after landing";
}

TEST(Falls, TheWellLandsOnceAndTheCatchVolumePutsHimBack) {
    PlayerRig rig;
    rig.player().setPosition({-60, 3, 0});
    rig.world.run(1);
    EXPECT_EQ(rig.played("landWell"), 1);
    // The landing volume switches itself off, so a second landing could not sound again.
    EXPECT_FALSE(rig.object("PlayerLandBR").activeSelf());

    // There is no floor under him here, so he falls until the catch volume returns him to x = 0, z
    // = -5 at standing height.
    rig.player().setPosition({70, 3, 5});  // past the floor's edge
    rig.world.run(1.5);
    engine::Vec3 at = rig.player().position();
    EXPECT_NEAR(at.x, 0, 0.2f);
    EXPECT_NEAR(at.z, -5, 0.2f);
    EXPECT_NEAR(at.y, 1.38f, 0.1f) << "back on the floor";
}

// Needs no rig: two objects for the open and closed trap, a holder for the sounds and the
// component on the open one. The picture keeps its default size, and the second touch at 150, 150
// has to fall inside it.
TEST(MenuBearTrap, AFingerLandingOnItSnapsItShutOnce) {
    engine::Runtime rt(engine::SettingsStore::inMemory());
    engine::World& world = rt.world();
    engine::Object* open = world.createObject("BeartrapOpen");
    auto* picture = open->addComponent<engine::ScreenPicture>();
    picture->insetX = picture->insetY = 100;
    engine::Object* closed = world.createObject("BeartrapClose");
    // Starts hidden, so the checks below can see the open and closed pictures change places.
    closed->setActive(false);
    auto* clicks = world.createObject("Clicks")->addComponent<ButtonClicks>();
    clicks->bearTrap = "bearTrap";
    auto* trap = open->addComponent<clickBeartrapMenu>();
    trap->beartrapOpen = open->ref();
    trap->beartrapClose = closed->ref();
    trap->SoundHolder = clicks->object().ref();
    rt.input().feedTouch(0, TouchPhase::Began, 600, 600);
    world.frame(engine::World::kHeadlessFrame);
    EXPECT_FALSE(trap->beartrapOK) << "a finger elsewhere";
    rt.input().feedTouch(0, TouchPhase::Began, 150, 150);
    world.frame(engine::World::kHeadlessFrame);
    EXPECT_TRUE(trap->beartrapOK);
    EXPECT_TRUE(closed->activeSelf());
    EXPECT_FALSE(open->activeSelf());
    ASSERT_EQ(rt.nullAudio()->played.size(), 1u);
    EXPECT_EQ(rt.nullAudio()->played[0].clip, "bearTrap");
}
