/*
 * Plays captures, fatal falls and knock-outs in the real house scene and checks the state in which
 * the next morning begins. Most tests build a Day, which loads the house and runs its first
 * morning, then set public fields on the enemy brain or raise vexmorTakePlayer instead of playing
 * up to that moment. They then advance simulated time by the constants below and read the same
 * components again through references taken once. Methods such as EndDay are started by name
 * through engine::callMethod. The last test needs no house and runs on a bare runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/FieldAccess.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/days/DestroyTimers.h"
#include "game/days/endDay.h"
#include "game/days/playerCaught.h"
#include "game/days/playerCaughtUnderBed.h"
#include "game/days/resetDay.h"
#include "game/days/startNewDay.h"
#include "game/days/vexmorRestart.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/items/pickUp.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/HideButtons.h"
#include "game/player/bedEyes.h"
#include "tests/game/GameFixture.h"

using engine::SettingsStore;

namespace {
// These are simulated seconds, each counted from a different moment. A capture in the open
// followed by the handover takes kDayEnd + kNextMorning = 24 s; a test that stops after kDayEnd
// sees the house already reset but the player not yet handed his controls.
constexpr double kFirstMorning = 20;  // the house opening until the controls are handed over
constexpr double kDayEnd = 8;         // a capture in the open until the house is reset
constexpr double kUnderBedEnd = 7;    // the under-bed sequence until the house is reset
constexpr double kNextMorning = 16;   // the reset until the next morning hands over again

// A stand-in for the ad manager, counting what the end of the day asks of it.
class FakeAdManager : public engine::Behaviour {
public:
    int interstitials = 0;
    const char* typeName() const override { return "AdMAnagerRemote"; }
    void describe(engine::Fields& f) override {
        // Makes the counter callable by name. The test passes the game no reference to this fake,
        // so the method name has to match the call made at the end of the day.
        f.method("showInterstitialCounter", [this] { ++interstitials; });
    }
};

// The house after its first morning, with the stand-ins in place.
struct Day {
    // The declaration order matters: members are initialised in this order, and the three
    // references below point into the house, so h has to come first and hands, whose initialiser
    // loads the scene, second.
    House h;
    pickUp& hands;
    EnemyAIVexmor& brain;
    startNewDay& days;

    explicit Day(int difficulty = 0) : Day(settingsWith(difficulty)) {}

    // The path must name an existing object, since the result is dereferenced at once.
    // Switched-off objects have to be found too: tests use this to switch VexmorParent back on.
    engine::Object& obj(const char* path) { return *h.world.findAny(path); }
    bool active(const char* path) { return obj(path).active(); }
    void run(double s) { h.world.run(s); }
    // Single frames are for tests that must act between two frames, such as asking for the end of
    // the day again and again.
    void frame() { h.world.frame(engine::World::kHeadlessFrame); }

    /// What a hiding place does when the player goes in: its button says so, the controls go.
    template <class Button>
    void hideWith(const char* button) {
        // Button must be the component type sitting on the named object; bedButton and
        // coffinButton both carry a PlayerHiding flag, so one template serves both. The HUD parts
        // go off here so that a later check for their return proves something.
        obj(button).setActive(true);
        h.component<Button>(button).PlayerHiding = true;
        for (const char* off : {"HUD/JoystickParent", "HUD/CrouchButtonParent", "HUD/ActionButtons/DropButtonHolder",
                                "HUD/ActionButtons/ShootButtonHolder", "HUD/ActionButtons/ShootGunButtonHolder"})
            obj(off).setActive(false);
    }
    // Button, player object, under-bed view and brain have to agree, as they would after a real
    // press. The brain takes two flags: one says he is under a bed, the other says which bed.
    void hideUnderBed1() {
        hideWith<bedButton>("HUD/AllBedButtons/BedButton1");
        obj("Player").setActive(false);
        obj("House/Bedroom1/Bed1/UnderBed1").setActive(true);
        brain.playerHidingUnderBed = brain.hidingUnderBed1 = true;
    }
    /// What the enemy does when she has looked under the bed: she asks at every step she stays.
    void enemyFindsPlayerUnderBed1() {
        // The call is repeated before each of 60 frames, so nearly all of them arrive while the
        // sequence is already running. The test that uses this still expects the day counter to go
        // up by one.
        brain.vexmorLookUnderBed = true;
        obj("HUD/OptionButton").setActive(false);
        obj("HUD/AllBedButtons").setActive(false);
        for (int step = 0; step < 60; ++step) {
            engine::callMethod(h.component<playerCaughtUnderBed>("GameController"), "EndDayUnderBed");
            frame();
        }
    }
    /// A chase in full swing, the way the brain leaves it at a capture.
    void chasing() {
        // The values are chosen to differ from what the reset must leave: four flags that have to
        // become false and a timer of 3 that has to return to 0.
        brain.huntPlayer = brain.vexmorIsFollow = brain.seePlayer = brain.seePlayerTimer = true;
        brain.timerSee = 3;
    }

private:
    // The difficulty has to be in the store before the house is built, because the constructor
    // already loads the scene and plays the first morning with it.
    static SettingsStore settingsWith(int difficulty) {
        auto s = SettingsStore::inMemory();
        s.setInt("DiffData", difficulty);
        return s;
    }
    // The first component lookup goes through loaded(), so the scene is in place before hands,
    // brain and days are bound. Calling h.component directly for hands would search a house that
    // has not been loaded yet.
    explicit Day(SettingsStore settings)
        : h((std::move(settings))),
          hands(loaded().component<pickUp>("Player")),
          brain(h.component<EnemyAIVexmor>("VexmorParent")),
          days(h.component<startNewDay>("GameController")) {
        // Runs after the references are bound, so a test receives a Day in which the player
        // already has his controls.
        h.world.run(kFirstMorning);
    }
    // Returns the house so that loading fits inside the initialiser list, between building h and
    // looking up its first component.
    House& loaded() {
        h.load();
        return h;
    }
};

// Checks axis by axis. The caller can widen the tolerance on the floor plane through across, while
// height keeps its 0.1 whatever is passed.
void expectNear(engine::Vec3 got, engine::Vec3 want, const char* what, float across = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, across) << what;
    EXPECT_NEAR(got.z, want.z, across) << what;
    EXPECT_NEAR(got.y, want.y, 0.1) << what;  // the capsule settles on the floor
}

// The player can walk: the stick moves him.
bool walks(Day& d) {
    // Has side effects: a second of game time passes and the player ends up somewhere else, so
    // position checks belong before it. The stick is released again so that he does not keep
    // walking through the rest of the test.
    engine::Vec3 before = d.obj("Player").position();
    d.h.rt.input().setAxis("Vertical", 1);
    d.run(1);
    d.h.rt.input().setAxis("Vertical", 0);
    return engine::distance(before, d.obj("Player").position()) > 1;
}
}  // namespace

TEST(EndOfDay, ACaptureInTheOpenEndsTheDayOnceHoweverOftenEndDayStarts) {
    Day d;
    auto& ads = *d.h.world.createObject("AdManager")->addComponent<FakeAdManager>();
    auto& end = d.h.component<endDay>("GameController");
    // Knocked off its table earlier in the day, while she was elsewhere.
    d.obj("VexmorParent").setActive(false);
    d.obj("LampaVR").setPosition({16, 1.5f, 7.5f});
    d.run(6);
    // Has to hold before the capture. Without a fallen copy in the house, finding none after the
    // reset would prove nothing about tidying.
    ASSERT_EQ(d.h.world.count("LampaVR(Clone)"), 1) << "it fell";
    d.obj("VexmorParent").setActive(true);
    d.obj("VexmorParent").setPosition({10, 0, 5});
    d.obj("Player").setPosition({8, 0.05f, 8});
    d.chasing();

    // The capture is started by its flag while the loop below also calls EndDay by name before
    // each of 120 frames. Both routes ask for the same end of day, and it must count once.
    d.h.component<playerCaught>("Player").vexmorTakePlayer = true;
    for (int f = 0; f < 120; ++f) {
        engine::callMethod(end, "EndDay");
        d.frame();
    }
    EXPECT_TRUE(end.enDayStart);
    EXPECT_FALSE(d.h.component<playerCaught>("Player").vexmorTakePlayer);
    // The 120 frames above have already used part of kDayEnd, so two seconds are taken off here.
    d.run(kDayEnd - 2);
    EXPECT_FALSE(end.enDayStart) << "the sequence is over";
    EXPECT_EQ(d.days.daysCounter, 2);
    EXPECT_EQ(ads.interstitials, 1) << "one interstitial counted per end of day";
    // played is a running log of sounds, so the count covers the whole test so far and would show
    // a second capture sound at any point of the sequence.
    auto& audio = *d.h.rt.nullAudio();
    EXPECT_EQ(std::count_if(audio.played.begin(), audio.played.end(),
                            [](const engine::SoundPlayed& p) { return p.clip == "playerCaught"; }),
              1)
        << "one capture sound for all the beats of the capture";
    EXPECT_EQ(d.h.world.count("LampaVR(Clone)"), 0) << "the house is tidied";
    ASSERT_NE(d.h.world.find("LampaVR"), nullptr);
    // Set down on its table, it may settle by a millimetre or so.
    expectNear(d.obj("LampaVR").position(), d.obj("FurnitureHomes/lampaVRPos").position(), "lamp back in place", 5e-3f);
    // This is the state between reset and handover: the player object is off and the joystick knob
    // fully transparent, while the enemy's object is on with her brain disabled, so she is in
    // place but not yet thinking.
    EXPECT_FALSE(d.active("Player"));
    expectNear(d.obj("Player").position(), d.obj("Markers/PlayerStartPos").position(), "player in bed");
    expectNear(d.obj("VexmorParent").position(), d.obj("Markers/VexmorStartPos").position(), "enemy at her start");
    EXPECT_TRUE(d.active("VexmorParent"));
    EXPECT_FALSE(d.brain.enabled());
    EXPECT_FLOAT_EQ(d.h.component<engine::UiImage>("HUD/JoystickParent/JoystickKnob").color.a, 0);

    d.run(kNextMorning);
    // The counter starts at 1 and one end of day makes it 2. Playing the whole morning gives a
    // second sequence, had one of the repeated calls started it, time to show up as 3.
    EXPECT_EQ(d.days.daysCounter, 2) << "later starts of EndDay found it running and did nothing";
    EXPECT_TRUE(d.active("Player"));
    EXPECT_TRUE(d.brain.enabled());
}

// A capture leaves the brain aimed at the player and the agent without speed. If the reset kept
// either, she would stand at her start all the next day.
TEST(EndOfDay, AfterACaptureSheWalksHerRoundsAgainNextMorning) {
    Day d;
    d.chasing();
    // Caught in the open, as her capture leaves her: aimed at him, standing still.
    d.brain.playerGetCaught = d.brain.attackingPlayer = true;
    d.brain.target = d.brain.player;
    d.h.component<engine::NavMeshAgent>("VexmorParent").speed = 0;
    d.h.component<playerCaught>("Player").vexmorTakePlayer = true;
    d.run(kDayEnd + kNextMorning);
    ASSERT_TRUE(d.brain.enabled()) << "the next morning has begun";
    // Taken after the handover, so the distance measures her patrol and not the reset that moved
    // her. At the patrol speed of 1.2 expected in EnemyBrainTest, 20 s allow up to 24 metres of
    // walking; asking for 3 leaves room for bends and stops.
    const engine::Vec3 start = d.obj("VexmorParent").position();
    d.run(20);
    EXPECT_GT(engine::distance(start, d.obj("VexmorParent").position()), 3) << "she left where she starts";
    EXPECT_FALSE(d.brain.chasing());
}

TEST(EndOfDay, AnEndOfDayUnderWayTurnsTheOtherKindAway) {
    for (bool underBedFirst : {true, false}) {
        SCOPED_TRACE(underBedFirst ? "under the bed first" : "in the open first");
        Day d;
        // std::function gives the two lambdas one common type. Each capturing lambda has a type of
        // its own, and the conditional expressions below could not choose between them directly.
        std::function<void()> startUnderBed = [&] {
            engine::callMethod(d.h.component<playerCaughtUnderBed>("GameController"), "EndDayUnderBed");
        };
        std::function<void()> startInTheOpen = [&] {
            engine::callMethod(d.h.component<endDay>("GameController"), "EndDay");
        };
        (underBedFirst ? startUnderBed : startInTheOpen)();
        // One second puts the second request in the middle of the first sequence, which is the
        // overlap under test.
        d.run(1);
        (underBedFirst ? startInTheOpen : startUnderBed)();
        // Counted from the second request, so a second sequence accepted by mistake would have
        // time to finish and raise the counter to 3.
        d.run(kDayEnd + kNextMorning);
        EXPECT_EQ(d.days.daysCounter, 2);
    }
}

TEST(EndOfDay, TheResetClosesEveryListedDoorAndDrawer) {
    Day d;
    auto& house = d.h.component<resetDay>("GameController");
    std::vector<std::string> names = engine::fieldNames(house);
    // Pins the length of the list. The loop below walks whatever fields there are, so a door
    // dropped from resetDay would otherwise go unnoticed.
    ASSERT_EQ(names.size(), 33u);
    // Open a door and a drawer the way their own opening clips leave them.
    auto& door = d.obj("House/Bedroom1/DoorRoom1");
    // Closed is zero for both: the door is opened by turning it -90 degrees about y, the drawer by
    // sliding it 0.4 along z. The last two checks look at just these axes.
    auto& drawer = d.obj("House/Kitchen/CounterB/DrawerSlotLowRight/Loda");
    door.setLocalEulerAngles({0, -90, 0});
    drawer.setLocalPosition({0, 0, 0.4f});

    d.h.component<playerCaught>("Player").vexmorTakePlayer = true;
    d.run(kDayEnd);
    for (const std::string& field : names) {
        // The fields of resetDay hold scene paths as text, so a renamed object shows up here as a
        // path that finds nothing.
        std::string path = *engine::readField(house, field);
        engine::Object* o = d.h.world.findPath(path);
        ASSERT_NE(o, nullptr) << field << " points at nothing";
        auto* anim = o->getComponent<engine::Animation>();
        ASSERT_NE(anim, nullptr) << field;
        // An object passes if at least one clip with "Close" in its name has a time above 0, which
        // means it has been played. This shows that closing began; the final pose is compared for
        // the one door and the one drawer opened above.
        bool closed = false;
        for (const std::string& clip : anim->clips)
            if (clip.find("Close") != std::string::npos && anim->state(clip)->time > 0) closed = true;
        EXPECT_TRUE(closed) << field << " (" << path << ") never played its closing clip";
    }
    // Gives the closing clips another second to finish before the poses are read.
    d.run(1);
    EXPECT_NEAR(door.localEulerAngles().y, 0, 0.5);
    EXPECT_NEAR(drawer.localPosition().z, 0, 1e-3);
}

TEST(EndOfDay, ThePlayerCanMoveAgainAfterACaptureInTheOpenAndUnderABed) {
    for (bool underBed : {false, true}) {
        SCOPED_TRACE(underBed ? "under a bed" : "in the open");
        Day d;
        d.chasing();
        if (underBed) {
            d.hideUnderBed1();
            d.enemyFindsPlayerUnderBed1();
            EXPECT_TRUE(d.h.component<playerCaughtUnderBed>("GameController").running());
            // Switching her off on the way, as a restart does, must not cut the sequence short.
            d.obj("VexmorParent").setActive(false);
            d.frame();
            d.obj("VexmorParent").setActive(true);
            // The under-bed sequence has its own, shorter duration, so this branch waits 7 s where
            // the other waits kDayEnd.
            d.run(kUnderBedEnd);
            // The knob is already back at half opacity here, whereas the test of a capture in the
            // open finds it at 0 once that sequence is over.
            EXPECT_FLOAT_EQ(d.h.component<engine::UiImage>("HUD/JoystickParent/JoystickKnob").color.a, 0.5f);
            EXPECT_FALSE(d.active("House/Bedroom1/Bed1/UnderBed1"));
            EXPECT_FALSE(d.h.component<bedButton>("HUD/AllBedButtons/BedButton1").PlayerHiding);
            EXPECT_FALSE(d.brain.vexmorLookUnderBed || d.brain.playerHidingUnderBed || d.brain.hidingUnderBed1);
        } else {
            // Found in the coffin: she pulls him out and hands him over.
            d.hideWith<coffinButton>("HUD/AllBedButtons/CoffinButton1");
            d.h.component<playerCaught>("Player").vexmorTakePlayer = true;
            d.run(0.5);
            // Hiding in the coffin leaves the Player object on, so he can be tested for standing
            // still. walks() takes a second itself, so the wait below starts 1.5 s into the
            // capture.
            EXPECT_FALSE(walks(d)) << "frozen while she holds him";
            d.run(kDayEnd);
            EXPECT_FALSE(d.h.component<coffinButton>("HUD/AllBedButtons/CoffinButton1").PlayerHiding);
            EXPECT_FALSE(d.active("HUD/AllBedButtons/CoffinButton1"));
        }
        // From here on both branches must have reached the same state, whichever sequence ended
        // the day.
        EXPECT_EQ(d.days.daysCounter, 2) << "one day, though the enemy asked every step";
        EXPECT_FALSE(d.hands.dropObject) << "the hands are ready for the next day";
        EXPECT_FALSE(d.hands.playerTaken);
        // These are the flags and the timer that chasing() set; one left over would start the next
        // morning in the middle of a hunt.
        EXPECT_FALSE(d.brain.huntPlayer || d.brain.vexmorIsFollow || d.brain.seePlayer || d.brain.seePlayerTimer);
        EXPECT_EQ(d.brain.timerSee, 0);
        for (const char* holder : {"HUD/ActionButtons/DropButtonHolder", "HUD/ActionButtons/ShootButtonHolder",
                                   "HUD/ActionButtons/ShootGunButtonHolder"})
            EXPECT_TRUE(d.obj(holder).activeSelf()) << holder;

        d.run(kNextMorning);
        EXPECT_TRUE(d.active("Player"));
        for (const char* on :
             {"HUD/JoystickParent", "HUD/CrouchButtonParent", "HUD/OptionButton", "HUD/AllBedButtons", "HUD/LookZone"})
            EXPECT_TRUE(d.active(on)) << on;
        EXPECT_TRUE(d.h.component<CameraFollowExample>("Player").enabled()) << "he can look around";
        // Comes last because it moves the player.
        EXPECT_TRUE(walks(d));
    }
}

TEST(EndOfDay, ACaptureInTheOpenAlsoTakesHimOutFromUnderEveryBed) {
    Day d;
    d.hideUnderBed1();
    auto& eyes = d.h.component<bedEyes>("House/Bedroom1/Bed1/UnderBed1/BedCam1");
    auto& look = d.h.component<CameraFollowExample>("House/Bedroom1/Bed1/UnderBed1/BedCam1");
    // Setting the flag is enough: within one frame bedEyes disables the free look on the same
    // camera. The assertion below confirms the lock, so that finding it released after the reset
    // means something.
    eyes.lookAtVexmor = true;
    d.frame();
    ASSERT_FALSE(look.enabled()) << "she found him: the view is locked on her";

    engine::callMethod(d.h.component<endDay>("GameController"), "EndDay");
    d.run(kDayEnd);
    // Also a precondition for the press at the end: with PlayerHiding still true, the final check
    // would pass without the press doing anything.
    EXPECT_FALSE(d.h.component<bedButton>("HUD/AllBedButtons/BedButton1").PlayerHiding);
    EXPECT_FALSE(eyes.lookAtVexmor);
    EXPECT_TRUE(look.enabled()) << "he can look around under the bed again";
    EXPECT_FALSE(d.active("House/Bedroom1/Bed1/UnderBed1"));

    d.run(kNextMorning);
    ASSERT_TRUE(d.active("HUD/AllBedButtons/BedButton1")) << "he wakes beside the first bed";
    // The touch goes to the centre of the button as laid out on a 1280 by 720 screen; a button at
    // x = 100 and 60 wide is touched at 130. Began and Ended are fed in separate frames so that
    // the press and the release are each seen.
    engine::ScreenRect r = d.h.component<engine::ScreenPicture>("HUD/AllBedButtons/BedButton1").screenRect(1280, 720);
    d.h.rt.input().feedTouch(0, engine::TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
    d.frame();
    d.h.rt.input().feedTouch(0, engine::TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
    d.frame();
    EXPECT_TRUE(d.h.component<bedButton>("HUD/AllBedButtons/BedButton1").PlayerHiding) << "the first press hides";
    EXPECT_TRUE(d.active("House/Bedroom1/Bed1/UnderBed1"));
}

TEST(EndOfDay, TheFirstCaptureZoomsInAndLaterOnesDoNot) {
    Day d;
    auto& caught = d.h.component<playerCaught>("Player");
    auto& cam = d.h.component<engine::Camera>("Player/CameraShakeAnim/Main Camera");
    caught.startFOV = true;
    d.run(0.2);
    // 60 - 100 * 0.2 = 40. The tolerance of 1.7 degrees equals 0.017 s of zoom, about one frame at
    // 60 Hz.
    EXPECT_NEAR(cam.fieldOfView, 40, 1.7) << "100 degrees a second from 60";
    // The limit of 30 is reached after 0.3 s, so this run goes 0.2 s beyond it. Unstopped, the
    // zoom would arrive at 10; the last step may overshoot 30 by less than 2 degrees.
    d.run(0.3);
    EXPECT_LE(cam.fieldOfView, 30);
    EXPECT_GT(cam.fieldOfView, 28);
    EXPECT_TRUE(caught.stopFOV);
    EXPECT_FALSE(caught.startFOV);

    // The view is set back to 60 by hand. stopFOV is still set from the first zoom, so raising
    // startFOV again must not move it at all.
    cam.fieldOfView = 60;
    caught.startFOV = true;
    d.run(0.5);
    EXPECT_EQ(cam.fieldOfView, 60);
}

TEST(EndOfDay, AKnockOutThatTheDayCutsShortDoesNotCarryIntoTheNextMorning) {
    // She was felled; her body lies (the shot one still to give way to the
    // fallen one); the player falls to his death.
    for (bool shot : {false, true}) {
        SCOPED_TRACE(shot ? "shot body" : "fallen body");
        Day d(1);
        auto& restart = d.h.component<vexmorRestart>("GameController");
        // Builds the knocked-out state by hand: flags, tag, hidden body and a ragdoll in the
        // house. The reset has to undo each of these, and they are checked one by one below.
        d.brain.hitByArrow = d.brain.hitByGun = d.brain.bastuKilled = d.brain.ragdollSpawn = true;
        d.obj("VexmorParent").tag = "Untagged";
        d.obj("VexmorParent/VexmorBody").setActive(false);
        d.h.world.instantiate(shot ? d.brain.vexmorForceRagdoll : d.brain.vexmorRagdoll, {5, 0, 5}, {});
        // Both kinds are added up because a shot body may be replaced by a fallen one in the
        // meantime; the sum stays at one either way.
        ASSERT_EQ(d.h.world.count("VexmorRagdoll(Clone)") + d.h.world.count("VexmorForceRagdoll(Clone)"), 1);

        engine::callMethod(d.h.component<playerCaught>("Player"), "fallingDead");
        EXPECT_TRUE(restart.playerFallDead) << "she lies knocked out, so she is to come back at once";
        d.run(kDayEnd);
        EXPECT_EQ(d.days.daysCounter, 2);
        EXPECT_FALSE(d.brain.hitByArrow || d.brain.hitByGun || d.brain.bastuKilled || d.brain.ragdollSpawn);
        EXPECT_FALSE(restart.startTimer || restart.playerFallDead);
        // 90 is the full time away for DiffData 1, so the countdown is ready for another
        // knock-out.
        EXPECT_EQ(restart.timerCount, 90);
        EXPECT_EQ(d.h.world.count("VexmorRagdoll(Clone)") + d.h.world.count("VexmorForceRagdoll(Clone)"), 0);
        EXPECT_TRUE(d.active("VexmorParent/VexmorBody"));
        EXPECT_EQ(d.obj("VexmorParent").tag, "vexmor");

        // Nothing left over restarts her later in the day.
        d.run(kNextMorning + 100);
        // The wait was 116 s, longer than the 90 s countdown, so a restart left over from
        // yesterday would have come due by now.
        EXPECT_EQ(d.h.world.count("VexmorRagdoll(Clone)"), 0);
        EXPECT_FALSE(restart.startTimer);
        EXPECT_EQ(restart.timerCount, 90) << "no restart countdown ran";
        EXPECT_FALSE(d.brain.knockedOut());
    }
}

TEST(KnockOut, SheIsBackAfterTheTimeOfTheDifficulty) {
    struct Case {
        int diffData;
        double awaySeconds;  // after the fallen body has faded
    };
    for (Case c : {Case{0, 30}, Case{1, 90}, Case{2, 0}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << "DiffData " << c.diffData);
        Day d(c.diffData);
        auto& restart = d.h.component<vexmorRestart>("GameController");
        d.brain.hitByArrow = d.brain.ragdollSpawn = true;
        // With the teddy in his hands she has a reason to hunt as soon as she returns, which the
        // speed check at the end relies on.
        d.brain.playerHaveTeddy = true;
        d.obj("VexmorParent/VexmorBody").setActive(false);
        // Starts the countdown directly, so the time a fallen body takes to fade is not part of
        // awaySeconds.
        restart.startTimer = true;
        if (c.awaySeconds > 0) {
            // Stops 0.1 s short of her return; for DiffData 0 that is 29.9 s. The loop below then
            // allows at most 15 frames and ends on the frame in which the flag clears. With a time
            // of 0 a single frame has to do.
            d.run(c.awaySeconds - 0.1);
            EXPECT_TRUE(d.brain.hitByArrow) << "still away";
            // Frame by frame, so she is seen where she reappears before she walks off.
            for (int i = 0; i < 15 && d.brain.hitByArrow; ++i) d.frame();
        } else {
            d.frame();
        }
        EXPECT_FALSE(d.brain.hitByArrow || d.brain.ragdollSpawn);
        EXPECT_FALSE(restart.startTimer);
        EXPECT_EQ(restart.timerCount, c.awaySeconds);
        EXPECT_TRUE(d.active("VexmorParent/VexmorBody"));
        // RandomNR is turned into a whole number to build the marker name: 3 gives
        // Markers/VexmorStartPos3. The range is asserted first, because obj() needs a marker that
        // exists.
        int place = static_cast<int>(restart.RandomNR);
        ASSERT_GE(place, 1);
        ASSERT_LE(place, 4);
        std::string marker = "Markers/VexmorStartPos" + std::to_string(place);
        expectNear(d.obj("VexmorParent").position(), d.obj(marker.c_str()).position(), "at one of her four places");
        EXPECT_EQ(d.brain.navComponent->speed, d.brain.vexmorsVarSpeed) << "back hunting the teddy at once";
    }
}

TEST(KnockOut, AFatalFallBringsHerBackAtOnce) {
    Day d(1);
    auto& restart = d.h.component<vexmorRestart>("GameController");
    d.brain.hitByGun = d.brain.ragdollSpawn = true;
    restart.startTimer = true;
    engine::callMethod(d.h.component<playerCaught>("Player"), "fallingDead");
    // One frame instead of the 90 s that DiffData 1 would take: the fall overrides the countdown
    // already running.
    d.frame();
    EXPECT_FALSE(d.brain.hitByGun);
    EXPECT_FALSE(restart.playerFallDead);
    EXPECT_EQ(restart.timerCount, 90) << "the next knock-out lasts the full time again";
}

TEST(EndOfDay, FiveCapturesEndTheGameOnHardButAllFourPicturePiecesEarnDaySix) {
    struct Case {
        const char* name;
        int difficulty;
        bool pieces;
        bool gameOver;
    };
    for (Case c : {Case{"Hard", 2, false, true}, Case{"Normal with the four pieces", 0, true, false}}) {
        SCOPED_TRACE(c.name);
        Day d(c.difficulty);
        if (c.pieces) d.days.tavelbit1 = d.days.tavelbit2 = d.days.tavelbit3 = d.days.tavelbit4 = true;
        // The game over is recognised by this setting changing, so the test compares it with its
        // earlier value and depends on no particular number.
        int before = d.h.rt.settings().getInt("DiffGOsceneData");
        for (int capture = 1; capture <= 5; ++capture) {
            SCOPED_TRACE(testing::Message() << "capture " << capture);
            ASSERT_TRUE(d.active("Player"));
            d.h.component<playerCaught>("Player").vexmorTakePlayer = true;
            // After the second capture the wait is 8 + 2 * 16 = 40 s instead of 24, because the
            // next round requires the player to be active again.
            d.run(kDayEnd + (capture == 2 ? 2 * kNextMorning : kNextMorning));
            EXPECT_EQ(d.days.daysCounter, 1 + capture);
        }
        EXPECT_EQ(d.h.rt.settings().getInt("DiffGOsceneData") != before, c.gameOver);
        if (!c.gameOver) {
            EXPECT_TRUE(d.active("Player")) << "day 6 is played";
        }
    }
}

TEST(TimedRemovals, TemporaryObjectsGoAfterTheirTime) {
    struct Case {
        const char* what;
        double seconds;
    };
    for (Case c : {Case{"destroyTempNav", 5}, Case{"destroyInSeconds", 1.3}, Case{"destroyObjects", 2}}) {
        SCOPED_TRACE(c.what);
        // The options are built by a lambda called on the spot, since registerComponents must be
        // filled in before the runtime is constructed; the timers are then created from the
        // registry by name.
        engine::Runtime rt(SettingsStore::inMemory(), [] {
            engine::Runtime::Options o;
            o.registerComponents = game::registerComponents;
            return o;
        }());
        engine::World& world = rt.world();
        engine::Object* holder = world.createObject("Holder");
        // Two of the timers remove the object they sit on. destroyObjects removes the object it is
        // given, so for that one the watched object is replaced below.
        engine::Object* gone = holder;
        engine::Behaviour* timer = holder->addComponent(world.registry().create(c.what));
        if (auto* other = dynamic_cast<destroyObjects*>(timer)) {
            gone = world.createObject("Other");
            other->object = gone->ref();
            other->timer = 2;
        }
        // A reference that turns false once its object is destroyed. The raw pointer would be left
        // dangling by then and could not be asked.
        engine::ObjectRef watched = gone->ref();
        world.run(c.seconds - 0.1);
        EXPECT_TRUE(watched) << "still there just before its time";
        world.run(0.2);
        EXPECT_FALSE(watched);
    }
}
