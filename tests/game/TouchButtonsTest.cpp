/*
 * Feeds finger events into the input and checks when on-screen buttons act, how they look while
 * pressed and which click sounds they give. Most tests use a single button whose variant picks one
 * of the shared touch functions; its update() adds each result to a counter. Events are fed first
 * and a frame is run after them, so everything fed together is seen by the same update. The last
 * tests turn to the click sounds themselves and to the options button of the fully loaded house,
 * which has to keep working while time stands still.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "game/frame/ButtonClicks.h"
#include "game/frame/TouchButton.h"
#include "tests/game/GameFixture.h"

using engine::TouchPhase;

namespace {

// A button of each variant, counting its actions. The picture covers
// pixels 100..200 on both axes of a 1280x720 screen; a pressed-offset
// button starts at its released place (-0.28, 0.15), which its inset makes up for.
class TestButton : public engine::Behaviour {
public:
    enum class Variant { Ended, Began, PressedOffset, Hold } variant = Variant::Ended;
    // The state of the press is kept here between frames; the touch functions are called afresh in
    // each update, and the tests read these fields to see what they left behind.
    bool buttonPressed = false, buttonsounds = false, hold = false;
    bool clearSounds = false;
    int actions = 0;
    ButtonClicks* clicks = nullptr;

    const char* typeName() const override { return "TestButton"; }
    void update() override {
        switch (variant) {
            case Variant::Ended: actions += touchButton::touchesOn(*this, TouchPhase::Ended); break;
            // Adds the result rather than counting calls, so two fingers that match in one frame
            // add 2.
            case Variant::Began: actions += touchButton::touchesOn(*this, TouchPhase::Began); break;
            case Variant::PressedOffset:
                actions += touchButton::pressedOffsetFrame(*this, {buttonPressed, buttonsounds, 0.15f, clearSounds}, clicks);
                break;
            case Variant::Hold: actions += touchButton::holdFrame(*this, hold); break;
        }
    }
};

// One button on an otherwise empty screen. The runtime must come first, because world and audio
// are references into it.
struct Screen {
    engine::Runtime rt{engine::SettingsStore::inMemory()};
    engine::World& world = rt.world();
    TestButton* button;
    engine::NullAudio& audio = *rt.nullAudio();

    explicit Screen(TestButton::Variant v) {
        engine::Object* o = world.createObject("Button");
        auto* picture = o->addComponent<engine::ScreenPicture>();
        picture->insetX = picture->insetY = 100;
        if (v == TestButton::Variant::PressedOffset) {
            o->setLocalPosition({-0.28f, 0.15f, 2});
            // The released place moves the picture by -0.28 of the width and 0.15 of the height,
            // that is by -358.4 and 108 pixels. Insets of 458.4 and -8 bring it back to 100 on
            // both axes.
            picture->insetX = 100 + 0.28f * 1280;
            picture->insetY = 100 - 0.15f * 720;
        }
        picture->width = picture->height = 100;
        auto* clicks = world.createObject("Clicks")->addComponent<ButtonClicks>();
        clicks->buttonclick = "click";
        button = o->addComponent<TestButton>();
        button->variant = v;
        button->clicks = clicks;
    }
    // One frame with these finger events.
    void frame(std::initializer_list<engine::Touch> events = {}) {
        // All events go in before the one frame, which lets a test lift two fingers together. With
        // no events the frame simply passes, and a finger that is down stays down.
        for (const engine::Touch& t : events) rt.input().feedTouch(t.fingerId, t.phase, t.x, t.y);
        world.frame(engine::World::kHeadlessFrame);
    }
};

// Used for both x and y. 150 is inside the picture, and stays inside when a pressed button shifts
// right by 0.03 of the width, about 38 pixels, to cover roughly 138 to 238. 600 is outside it but
// still on the screen.
constexpr float kOn = 150, kOff = 600;

}  // namespace

TEST(TouchButtons, AnEndedTouchButtonActsWhenTheFingerLifts) {
    Screen s(TestButton::Variant::Ended);
    s.frame({{0, TouchPhase::Began, kOn, kOn}});
    s.frame();
    EXPECT_EQ(s.button->actions, 0) << "a finger still down does nothing";
    s.frame({{0, TouchPhase::Ended, kOn, kOn}});
    EXPECT_EQ(s.button->actions, 1);

    // Finger 0 lands off the button and lifts on it, so only the place of the lift matters for
    // this variant.
    s.frame({{0, TouchPhase::Began, kOff, kOff}});
    s.frame({{0, TouchPhase::Ended, kOn, kOn}});
    EXPECT_EQ(s.button->actions, 2) << "a touch that began elsewhere counts";

    // Both fingers lift in the same frame, which takes the count from 2 to 4.
    s.frame({{0, TouchPhase::Began, kOn, kOn}, {1, TouchPhase::Began, kOn, kOn}});
    s.frame({{0, TouchPhase::Ended, kOn, kOn}, {1, TouchPhase::Ended, kOn, kOn}});
    EXPECT_EQ(s.button->actions, 4) << "two fingers lifting together act twice";
}

TEST(TouchButtons, ABeganTouchButtonActsTheFrameTheFingerLands) {
    Screen s(TestButton::Variant::Began);
    s.frame({{0, TouchPhase::Began, kOn, kOn}});
    EXPECT_EQ(s.button->actions, 1);
    // The lift must add nothing, since the button has already acted on landing.
    s.frame({{0, TouchPhase::Ended, kOn, kOn}});
    EXPECT_EQ(s.button->actions, 1);
}

TEST(TouchButtons, APressedOffsetButtonShowsThePressClicksOnceAndActsOnRelease) {
    Screen s(TestButton::Variant::PressedOffset);
    engine::Object& o = s.button->object();
    s.frame({{0, TouchPhase::Began, kOn, kOn}});
    // A second frame with the finger down; the click must not repeat while the press lasts.
    s.frame();
    EXPECT_FLOAT_EQ(o.localPosition().x, -0.25f);
    EXPECT_FLOAT_EQ(o.localPosition().y, 0.15f);
    EXPECT_EQ(s.audio.played.size(), 1u) << "one click per press";

    // Finger 1 lands and lifts away from the button while finger 0 still holds it. The press must
    // neither end nor act because of the other finger.
    s.frame({{1, TouchPhase::Began, kOff, kOff}});
    s.frame({{1, TouchPhase::Ended, kOff, kOff}});
    s.frame();
    EXPECT_FLOAT_EQ(o.localPosition().x, -0.25f) << "a second finger elsewhere changes nothing";
    EXPECT_EQ(s.button->actions, 0) << "the first finger is still down";
    // In the frame of the lift the finger still counts as being on the screen, so the action and
    // the move back to -0.28 come one frame later.
    s.frame({{0, TouchPhase::Ended, kOn, kOn}});
    EXPECT_EQ(s.button->actions, 0) << "the release waits until no finger is on the screen";
    s.frame();
    EXPECT_EQ(s.button->actions, 1);
    EXPECT_FLOAT_EQ(o.localPosition().x, -0.28f);
    EXPECT_TRUE(s.button->buttonsounds) << "play and options keep the click flag after acting";

    // clearSounds is false here, so the click flag is still set from the first press and the
    // recorded count stays at 1.
    s.frame({{0, TouchPhase::Began, kOn, kOn}});
    EXPECT_EQ(s.audio.played.size(), 1u) << "so pressing again gives no click";
}

TEST(TouchButtons, SlidingOffAPressedOffsetButtonCancelsThePress) {
    Screen s(TestButton::Variant::PressedOffset);
    s.frame({{0, TouchPhase::Began, kOn, kOn}});
    // Once the finger has left the picture the press is over, and the lift that follows must not
    // act. Unlike after an action, the click flag is cleared here.
    s.frame({{0, TouchPhase::Moved, kOff, kOff}});
    s.frame({{0, TouchPhase::Ended, kOff, kOff}});
    s.frame();
    EXPECT_EQ(s.button->actions, 0);
    EXPECT_FLOAT_EQ(s.button->object().localPosition().x, -0.28f);
    EXPECT_FALSE(s.button->buttonsounds);
}

TEST(TouchButtons, AHoldButtonHoldsWhileStillAndActsOnLift) {
    Screen s(TestButton::Variant::Hold);
    s.frame({{0, TouchPhase::Began, kOn, kOn}});
    EXPECT_FALSE(s.button->hold);
    // Landing alone does not hold; it takes a frame in which the finger rests.
    s.frame();
    EXPECT_TRUE(s.button->hold);
    // Cleared by hand, so that a moving finger that wrongly set it again would show up.
    s.button->hold = false;
    s.frame({{0, TouchPhase::Moved, kOn + 5, kOn}});
    EXPECT_FALSE(s.button->hold) << "a moving finger changes nothing";
    s.frame({{0, TouchPhase::Ended, kOn, kOn}});
    EXPECT_EQ(s.button->actions, 1);
}

TEST(TouchButtons, AHoldButtonLetsGoWhenTheFingerSlidesOffOrLiftsElsewhere) {
    struct Case {
        const char* what;
        TouchPhase phase;  // what the finger does once it is off the picture
    };
    const Case cases[] = {{"slides off and rests", TouchPhase::Stationary}, {"lifts off the picture", TouchPhase::Ended}};
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        Screen s(TestButton::Variant::Hold);
        s.frame({{0, TouchPhase::Began, kOn, kOn}});
        s.frame({{0, TouchPhase::Stationary, kOn, kOn}});
        ASSERT_TRUE(s.button->hold);
        // The other finger lands off the picture while the first one holds; the hold must survive
        // that.
        s.frame({{1, TouchPhase::Began, kOff, kOff}});
        EXPECT_TRUE(s.button->hold) << "a second finger elsewhere changes nothing";
        // Both cases leave the picture sideways first, to x = 600 with y still 150, and differ in
        // what the finger does next.
        s.frame({{0, TouchPhase::Moved, kOff, kOn}});
        s.frame({{0, c.phase, kOff, kOn}});
        EXPECT_FALSE(s.button->hold);
        EXPECT_EQ(s.button->actions, 0) << "only a lift on the picture acts";
    }
}

TEST(TouchButtons, ClickSoundsPlayWhereAndHowTheyShould) {
    engine::Runtime rt(engine::SettingsStore::inMemory());
    auto& audio = *rt.nullAudio();
    engine::Object* o = rt.world().createObject("Clicks");
    o->setLocalPosition({1, 2, 3});
    auto* clicks = o->addComponent<ButtonClicks>();
    clicks->buttonclick = "buttonclick";
    clicks->bearTrap = "bearTrap";
    clicks->clickButton();
    clicks->beartrap();
    ASSERT_EQ(audio.played.size(), 2u);
    EXPECT_EQ(audio.played[0].clip, "buttonclick");
    EXPECT_EQ(audio.played[0].position, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(audio.played[0].source, "") << "a one-off at a point, not through a source";
    EXPECT_EQ(audio.played[1].clip, "bearTrap");

    // Puts time and sound into a paused, quiet state first, so the checks below show that one
    // frame of the menu component restores all three. The frame has to reach the component even at
    // a time scale of 0.
    rt.world().time().timeScale = 0;
    audio.listenerPaused = true;
    audio.listenerVolume = 0.2f;
    rt.world().createObject("Menu")->addComponent<soundEffectsMenu>();
    rt.world().frame(engine::World::kHeadlessFrame);
    EXPECT_EQ(rt.world().time().timeScale, 1);
    EXPECT_FALSE(audio.listenerPaused);
    EXPECT_EQ(audio.listenerVolume, 1);
}

TEST(TouchButtons, TheHouseOptionsButtonPausesAndItsCloseButtonStillWorksWhilePaused) {
    House h(engine::SettingsStore::inMemory());
    h.load();
    h.world.run(20);
    // Taps the middle of a picture with finger 0: one frame for the landing, one for the lift. The
    // place is worked out once before the first frame, so both events use the same point.
    auto tapCentre = [&](const char* path) {
        auto& picture = h.component<engine::ScreenPicture>(path);
        engine::ScreenRect r = picture.screenRect(h.rt.input().screenWidth, h.rt.input().screenHeight);
        h.rt.input().feedTouch(0, TouchPhase::Began, r.x + r.w / 2, r.y + r.h / 2);
        h.world.frame(engine::World::kHeadlessFrame);
        h.rt.input().feedTouch(0, TouchPhase::Ended, r.x + r.w / 2, r.y + r.h / 2);
        h.world.frame(engine::World::kHeadlessFrame);
    };
    tapCentre("HUD/OptionButton");
    EXPECT_EQ(h.world.time().timeScale, 0);
    EXPECT_TRUE(h.world.findAny("HUD/OptionMenu")->active());
    EXPECT_FALSE(h.world.findAny("HUD/JoystickParent")->active());
    EXPECT_FALSE(h.world.findAny("HUD/OptionButton")->active());

    // Zeroed first, so the 150 read below must have been written during the closing tap.
    h.rt.settings().setInt("slideData", 0);
    tapCentre("HUD/OptionMenu/CloseOptionMenu");
    EXPECT_EQ(h.world.time().timeScale, 1);
    EXPECT_FALSE(h.world.findAny("HUD/OptionMenu")->active());
    EXPECT_TRUE(h.world.findAny("HUD/JoystickParent")->active());
    EXPECT_EQ(h.rt.settings().getInt("slideData"), 150) << "closing keeps the sensitivity";
}
