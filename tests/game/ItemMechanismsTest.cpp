// The machines worked with an item in the hand: the screw plates, the plank
// hole and the well's winch.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ByTypeName.h"
#include "game/items/pickUp.h"
#include "game/world/PlankHole.h"
#include "game/world/ScrewPlates.h"
#include "game/world/Well.h"
#include "tests/game/MachineRoom.h"

using engine::Vec3;

// Follows a plate along one clock that starts when the screws are turned: at 0.7 s the screws are
// still there, at 0.9 s they are gone but the plate holds, at 1.2 s it has fallen. The cases with
// one screw left run the same clock and must end with the plate still up.
TEST(ScrewPlates, APlateFallsOneSecondAfterItsLastScrewIsOutAndEachScrewGoesAfterItsTurn) {
    struct Case {
        const char* type;
        // screws is how many the plate has, out how many are turned. The plate falls only when the
        // two are equal, so 4 and 4 falls while 4 and 3 stays.
        int screws, out;
    };
    for (Case c : {Case{"skruvplatta", 2, 2}, Case{"skruvplatta", 2, 1}, Case{"skruvplattaOutside", 4, 4},
                   Case{"skruvplattaOutside", 4, 3}}) {
        SCOPED_TRACE(std::string(c.type) + " with " + std::to_string(c.out) + " out");
        MachineRoom room;
        engine::Object& plate = room.heldBody("SkruvPlatta", {0, 2, 5});
        // Created from its type name through the registry, so the same body of the test serves
        // both kinds of plate.
        plate.addComponent(room.world.registry().create(c.type));
        std::vector<engine::Object*> screws;
        for (int i = 1; i <= c.screws; ++i) {
            engine::Object* s = room.world.createObject("Screw" + std::to_string(i), &plate);
            screws.push_back(s);
            // The plate's reference to its screw is filled in by field name with the path of the
            // child, so the screw has to exist first.
            byTypeName::set(&plate, c.type, ("Screw" + std::to_string(i)).c_str(), s->path());
        }
        for (int i = 1; i <= c.out; ++i) {
            // The same two steps as the hands make for a turned screw: set the flag, then call
            // that screw's own routine. The flag lets the plate count, the routine removes the
            // screw.
            byTypeName::set(&plate, c.type, ("skruv" + std::to_string(i)).c_str(), "true");
            byTypeName::call(&plate, c.type, ("Screw" + std::to_string(i) + "Bort").c_str());
        }
        room.run(0.7);
        EXPECT_TRUE(room.world.find("Screw1")) << "a screw turns out for 0.8 s";
        room.run(0.2);
        EXPECT_FALSE(room.world.find("Screw1"));
        // Two truths compared: with 2 of 2 out the last screw must be gone, with 1 of 2 out it
        // must still be there.
        EXPECT_EQ(room.world.find("Screw" + std::to_string(c.screws)) == nullptr, c.out == c.screws);
        auto* body = plate.getComponent<engine::Rigidbody>();
        EXPECT_TRUE(body->isKinematic) << "not yet: a second after the last flag was seen";
        room.run(0.3);
        EXPECT_EQ(body->isKinematic, c.out < c.screws);
        room.run(2);
        EXPECT_EQ(body->isKinematic, c.out < c.screws) << "with a screw left it never falls";
    }
}

namespace {
// The hole with everything it refers to. Walking the player into its volume and out again drives
// it, and the hands supply the held plank. The room is declared first because the other members
// are created in its world.
struct PlankHole {
    MachineRoom room;
    pickUp& hands = *room.world.createObject("Hands")->addComponent<pickUp>();
    engine::Object& highlight = *room.world.createObject("HighlightedPlanka");
    engine::Object& button = *room.world.createObject("PlaceObjectButton");
    engine::Object& hint = *room.world.createObject("PlankHereText");
    placePlanka& hole = *room.volume("PlacePlanka", {0, 1, 0}).addComponent<placePlanka>();

    PlankHole() {
        // The hands only lend their held items and the highlight flag here. Disabled, they do no
        // work of their own that could change the button or the flag.
        hands.setEnabled(false);
        // All three start off, so whatever is on later was switched on by the hole.
        for (engine::Object* o : {&highlight, &button, &hint}) o->setActive(false);
        hole.holdingPlanka = hands.object().ref();
        hole.highlightPlanka = highlight.ref();
        hole.PlaceButton = button.ref();
        hole.text = hint.ref();
    }
    // A plank that exists but is not in his hand. It carries plankawalk, the tag a plank gets when
    // the hammer has knocked it loose.
    void plankLiesSomewhere() { room.world.createObject("Planka")->tag = "plankawalk"; }
};
}  // namespace

TEST(PlankHole, WithThePlankTheHighlightAndButtonShowAtOnceAndGoWhenHeLeaves) {
    PlankHole p;
    // Held before he walks in, so that the volume finds the plank in his hand at once.
    p.hands.item(items::Planka).held = true;
    p.room.walkTo({0, 1.38f, 0});
    EXPECT_TRUE(p.highlight.activeSelf());
    EXPECT_TRUE(p.button.activeSelf());
    EXPECT_TRUE(p.hands.plankaHighlighted);
    p.hands.item(items::Planka).held = false;  // put down while standing there
    p.room.run(0.1);
    EXPECT_FALSE(p.highlight.activeSelf());
    EXPECT_FALSE(p.hands.plankaHighlighted);
    EXPECT_TRUE(p.button.activeSelf()) << "staying without the plank leaves the button alone";
    p.room.leave();
    EXPECT_FALSE(p.button.activeSelf());
}

// The hint needs an open hole and a plank somewhere in the world. Each of the last two cases takes
// away one of these, and then no hint may come.
TEST(PlankHole, WithoutThePlankTheHintShowsThreeSecondsLaterForThreeSecondsOnlyOnce) {
    struct Case {
        const char* what;
        bool holeOpen, plankSomewhere, hints;
    };
    for (Case c :
         {Case{"hole open, a plank lies somewhere", true, true, true},
          Case{"the floor has not fallen", false, true, false}, Case{"no plank anywhere", true, false, false}}) {
        SCOPED_TRACE(c.what);
        PlankHole p;
        p.hole.holeOpen = c.holeOpen;
        if (c.plankSomewhere) p.plankLiesSomewhere();
        p.room.walkTo({0, 1.38f, 0});
        // He leaves straight away, so the hint has to come even when he no longer stands there.
        p.room.leave();
        // The walk in and out uses up part of the three seconds. Counted from here, 2.4 s is still
        // too early and 2.8 s is late enough.
        p.room.run(2.4);
        EXPECT_FALSE(p.hint.activeSelf());
        p.room.run(0.4);
        EXPECT_EQ(p.hint.activeSelf(), c.hints);
        p.room.run(3);
        EXPECT_FALSE(p.hint.activeSelf());
        p.room.walkTo({0, 1.38f, 0});
        // Longer than the three-second wait, so a second hint would be showing by now.
        p.room.run(3.5);
        EXPECT_FALSE(p.hint.activeSelf()) << "once per game";
    }
}

// The box is the control. The spot must ignore the player's collider as a pair and not switch its
// own collider off, or the box would fall through as well.
TEST(PlankHole, TheHitSpotLetsThePlayerThroughAndCatchesEverythingElse) {
    MachineRoom room;
    engine::Object& spot = room.volume("PlankaHitSpot", {0, 1, 0});
    spot.addComponent<plankaHitSpot>();
    engine::Object& box = room.heldBody("Box", {0, 1, 6});
    walk(room.world, box, {0, 1, 1.5f});
    room.walkTo({0, 1.38f, 0});
    auto* physics = engine::PhysicsWorld::of(room.world);
    auto& own = *spot.getComponent<engine::BoxCollider>();
    EXPECT_TRUE(physics->collisionIgnored(own, *room.player.getComponent<engine::CapsuleCollider>()));
    EXPECT_FALSE(physics->collisionIgnored(own, *box.getComponent<engine::BoxCollider>()));
}

namespace {
// The view at the origin looking north at the crank, the rope hanging at the
// side, the winch button on the screen and the winding sound.
struct Well {
    // Must stay the first member: the references below are set up in the order they are written,
    // and each object is created in this world.
    MachineRoom room;
    engine::Object& view = *room.world.createObject("View");
    engine::Object& crank = *room.world.createObject("BrunnsvevInPlace");
    engine::Object& drum = *room.world.createObject("Winch");
    engine::Object& rope = *room.world.createObject("Rope");
    engine::Object& button = *room.world.createObject("BrunnsVevButton");
    engine::Object& sound = *room.world.createObject("WinchSound");
    // Three scripts share the work: this one looks for the crank along the view and moves the
    // rope, the one on the button follows the finger, and the one on the sound object does the
    // winding noise. The constructor ties them together.
    playerVevar& winch = *room.world.createObject("Well")->addComponent<playerVevar>();
    vevarBrunnLjud& ljud = *sound.addComponent<vevarBrunnLjud>();
    vevaBrunnsVev& hold = *button.addComponent<vevaBrunnsVev>();
    engine::Object& gravel = *room.world.createObject("Grus");

    Well() {
        view.setPosition({0, 2, 0});
        crank.tag = "brunnsvev";
        crank.setPosition({0, 2, 3});
        crank.addComponent<engine::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        gravel.tag = "grus";
        // As far to the right as ahead of the view, so a turn of 45 degrees looks straight at it.
        // He then looks at something that is not the crank rather than at nothing.
        gravel.setPosition({3, 2, 3});
        gravel.addComponent<engine::BoxCollider>();
        rope.setPosition({5, 0, 0});
        rope.setEulerAngles({90, 0, 0});  // hanging down the shaft
        auto* picture = button.addComponent<engine::ScreenPicture>();
        picture->insetX = 960;
        picture->insetY = 340;
        button.setActive(false);
        sound.addComponent<engine::AudioSource>();
        ljud.vevLjud = "winding";
        winch.brunnsVevButton = button.ref();
        winch.doorRay = view.ref();
        winch.rope = rope.ref();
        winch.winch = drum.ref();
        winch.brunnsLjud = sound.ref();
        hold.brunnsVevScriptHolder = winch.object().ref();
        hold.brunnsLjud = sound.ref();
        // The handle counts as already placed, the state the well is in after the press with
        // Brunnsvev.
        winch.vevInPlace = true;
        // A short run lets the winch see the crank and show the button before a test touches it.
        room.run(0.05);
    }
    // The middle of the button in screen coordinates, worked out from the current screen size. A
    // rectangle that starts at 100 and is 40 wide gives 120.
    engine::Vec3 onButton() const {
        const engine::Input& in = room.world.input();
        const auto r = button.getComponent<engine::ScreenPicture>()->screenRect(in.screenWidth, in.screenHeight);
        return {r.x + r.w / 2, r.y + r.h / 2, 0};
    }
    // The same finger number each time, so that the phases fed one after another belong to a
    // single touch.
    void finger(engine::TouchPhase phase, Vec3 at) { room.world.input().feedTouch(0, phase, at.x, at.y); }
};
}  // namespace

TEST(WellWinch, HoldingTheButtonWhileLookingAtTheCrankWindsTheRopeUpHalfAUnitASecond) {
    Well w;
    EXPECT_TRUE(w.button.activeSelf()) << "looking at the crank shows the button";
    w.finger(engine::TouchPhase::Began, w.onButton());
    w.room.run(0.1);
    w.finger(engine::TouchPhase::Stationary, w.onButton());
    // Read once the hold is running, so the moment of starting up does not count. Two seconds at
    // 0.5 a second then give 1, with a little room for the length of a frame.
    const float y = w.rope.position().y;
    w.room.run(2);
    EXPECT_TRUE(w.winch.playerHoldButton);
    EXPECT_NEAR(w.rope.position().y - y, 1, 0.05f) << "drawn up at 0.5 a second";
    EXPECT_TRUE(w.ljud.PlayerVevar);
    EXPECT_TRUE(w.sound.getComponent<engine::AudioSource>()->isPlaying() || w.ljud.soundPlaying);

    // The finger stays on the button; looking away is enough by itself to end the winding.
    w.view.setEulerAngles({0, 45, 0});  // onto the gravel
    w.room.run(0.1);
    EXPECT_FALSE(w.winch.playerHoldButton);
    EXPECT_FALSE(w.button.activeSelf());
    EXPECT_FALSE(w.ljud.soundPlaying) << "the sound stops at once";
}

TEST(WellWinch, TheWindingStopsWhenTheFingerSlidesOffOrLiftsOutsideTheButton) {
    for (bool lifts : {false, true}) {
        SCOPED_TRACE(lifts ? "lifts outside" : "slides off");
        Well w;
        w.finger(engine::TouchPhase::Began, w.onButton());
        w.room.run(0.1);
        w.finger(engine::TouchPhase::Stationary, w.onButton());
        w.room.run(0.5);
        ASSERT_TRUE(w.winch.playerHoldButton);
        const Vec3 away{200, 600, 0};
        w.finger(engine::TouchPhase::Moved, away);
        if (lifts) {
            // A frame between the two phases, so that sliding off and lifting reach the winch as
            // separate events.
            w.room.world.frame(engine::World::kHeadlessFrame);
            w.finger(engine::TouchPhase::Ended, away);
        }
        w.room.run(0.1);
        EXPECT_FALSE(w.winch.playerHoldButton);
        EXPECT_FALSE(w.ljud.PlayerVevar);
        // Read after the winding has stopped. A whole second later the height must be exactly the
        // same, with no drift.
        const float y = w.rope.position().y;
        w.room.run(1);
        EXPECT_FLOAT_EQ(w.rope.position().y, y);
    }
}

// The finger is not lifted in this test, so whatever stops the rope has to come from the trigger
// at the top.
TEST(WellWinch, TheRopeEndReachingTheTopEndsTheWindingForGoodEvenWhileHeld) {
    Well w;
    engine::Object& top = w.room.volume("StopRopeTrigger", {5, 3, 0});
    auto* stop = top.addComponent<stopRopeTrigger>();
    stop->vevaHolder = w.winch.object().ref();
    stop->vev = w.crank.ref();
    stop->vevButton = w.button.ref();
    stop->brunnsLjud = w.sound.ref();
    // A child of the rope, so it rises with it. Its tag is what marks it as the rope's end for the
    // trigger.
    engine::Object& end = *w.room.world.createObject("RopeEnd", &w.rope);
    end.tag = "stoprope";
    end.setPosition({5, 0, 0});
    end.addComponent<engine::SphereCollider>()->setTrigger(true);
    w.finger(engine::TouchPhase::Began, w.onButton());
    w.room.run(0.1);
    w.finger(engine::TouchPhase::Stationary, w.onButton());
    // At 0.5 a second the end climbs about 2.5 in this time. That brings it into the lower part of
    // the volume, whose centre is at height 3.
    w.room.run(5);
    EXPECT_TRUE(w.winch.noMoreVev);
    // Without its tag the crank no longer brings up the button, although he is still looking
    // straight at it.
    EXPECT_EQ(w.crank.tag, "Untagged");
    EXPECT_FALSE(w.button.activeSelf());
    const float y = w.rope.position().y;
    w.room.run(1);
    EXPECT_FLOAT_EQ(w.rope.position().y, y);
    EXPECT_FALSE(w.ljud.PlayerVevar);
}
