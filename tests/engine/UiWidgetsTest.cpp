// The drop-down and the immediate-mode slider, driven by touches on the null backends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Gui.h"

using namespace engine;

namespace {

using Frame = std::vector<Touch>;

// rt is declared before world because members are initialised in that order and the reference is
// bound from rt.
struct Ui {
    Runtime rt{SettingsStore::inMemory()};
    World& world = rt.world();
    // Feeds the touches in list order and then runs exactly one frame, so the events of one call
    // are seen together. Without events, time passes and no touch changes.
    void frame(const Frame& events = {}) {
        for (const Touch& t : events) rt.input().feedTouch(t.fingerId, t.phase, t.x, t.y);
        world.frame(World::kHeadlessFrame);
    }
    void tap(float x, float y) {
        frame({{0, TouchPhase::Began, x, y}});
        frame({{0, TouchPhase::Ended, x, y}});
    }
};

// Draws one slider each frame, as a settings screen would.
class SliderUser : public Behaviour {
public:
    // Gui rectangles count y from the top and touches from the bottom: on a screen 720 high, rows
    // 200..240 become 520 down to 480.
    GuiRect rect{100, 200, 400, 40};  // screen pixels x 100..500, y 480..520 from the bottom
    float value = 150;
    const char* typeName() const override { return "SliderUser"; }
    // The slider hands back the new value, which has to be stored and passed in again on the next
    // frame.
    void onGui(Gui& gui) override { value = gui.horizontalSlider(rect, value, 10, 600); }
};

// Box at x 540..740, y 360..400; rows of 40 below it.
DropDown* difficulty(World& w) {
    Object* o = w.createObject("Difficulty");
    // The position is a share of the screen, the inset is in pixels: on 1280 by 720 the box starts
    // at 0.5 * 1280 - 100 = 540 and 0.5 * 720 = 360. The rows then lie at y 320..360, 280..320 and
    // 240..280, first option on top.
    o->setLocalPosition({0.5f, 0.5f, 0});
    auto* d = o->addComponent<DropDown>();
    d->insetX = -100;
    d->width = 200;
    d->height = 40;
    d->options = {"Extreme", "Hard", "Normal"};
    return d;
}

constexpr float kOnTrack = 500;  // a row of the slider's track
// The thumb is 40 wide, so its centre travels 360 pixels from x 120.
float sliderValueAt(float x) {
    // x 300 gives 10 + 180 / 360 * 590 = 305. Nothing is clamped here, so this holds only for x
    // 120..480; the cases nearer the ends name 10 and 600 directly.
    return 10 + (x - 120) / 360 * 590;
}

}  // namespace

TEST(ImmediateSlider, FollowsTheFingerThatBeganOnItsTrack) {
    // Each Frame holds the touches of one world frame, and value is what the slider must hold
    // after the last one.
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        float value;
    } cases[] = {
        {"no touch keeps the value", {{}}, 150},
        {"a touch on the track puts the thumb's centre under it",
         {{{0, TouchPhase::Began, 300, kOnTrack}}},
         sliderValueAt(300)},
        {"near the left end it stops at the minimum", {{{0, TouchPhase::Began, 105, kOnTrack}}}, 10},
        {"near the right end it stops at the maximum", {{{0, TouchPhase::Began, 499, kOnTrack}}}, 600},
        {"rows are counted from the top: the same row from the bottom misses",
         {{{0, TouchPhase::Began, 300, 220}}},
         150},
        {"a drag follows the finger even off the track",
         {{{0, TouchPhase::Began, 300, kOnTrack}}, {{0, TouchPhase::Moved, 460, 100}}},
         sliderValueAt(460)},
        {"the lifting touch still counts, later touches elsewhere do not",
         {{{0, TouchPhase::Began, 300, kOnTrack}},
          {{0, TouchPhase::Ended, 200, kOnTrack}},
          {{1, TouchPhase::Began, 400, 100}},
          {{1, TouchPhase::Moved, 450, 100}}},
         sliderValueAt(200)},
        {"a touch that began elsewhere and slides onto the track does nothing",
         {{{0, TouchPhase::Began, 300, 100}}, {{0, TouchPhase::Moved, 300, kOnTrack}}},
         150},
        {"a second finger cannot take a held slider",
         {{{0, TouchPhase::Began, 300, kOnTrack}},
          {{1, TouchPhase::Began, 460, kOnTrack}},
          {{1, TouchPhase::Moved, 480, kOnTrack}}},
         sliderValueAt(300)},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no held finger reaches the next one.
        Ui ui;
        auto* user = ui.world.createObject("Options")->addComponent<SliderUser>();
        for (const Frame& f : c.frames) ui.frame(f);
        EXPECT_NEAR(user->value, c.value, 0.01f) << c.what;
    }
}

TEST(ImmediateSlider, DrawsTrackAndThumbWithTheSkinAndDropsADragWhenNotDrawn) {
    Ui ui;
    auto* user = ui.world.createObject("Options")->addComponent<SliderUser>();
    ui.world.gui().skin.horizontalSlider.texture = "sliderTrack";
    ui.frame({{0, TouchPhase::Began, 300, kOnTrack}});
    // This reference stays bound to the gui's own list, so the checks after the next frame read
    // the new draws through it.
    const auto& draws = ui.world.gui().draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, "sliderTrack");
    EXPECT_FLOAT_EQ(draws[0].rect.y, 480);
    EXPECT_NEAR(draws[1].rect.x + draws[1].rect.w / 2, 300, 0.01f) << "the thumb sits under the finger";
    EXPECT_FLOAT_EQ(draws[1].rect.w, 40) << "square by default";

    // The track's middle is at y 500, so a thumb 60 high starts at 500 - 30 = 470.
    ui.world.gui().skin.horizontalSliderThumb.fixedWidth = 20;
    ui.world.gui().skin.horizontalSliderThumb.fixedHeight = 60;
    ui.frame();
    EXPECT_FLOAT_EQ(draws[1].rect.w, 20);
    EXPECT_FLOAT_EQ(draws[1].rect.y, 470) << "a taller thumb is centred on the track";

    // The screen closes with the finger down; the slider that comes back is not held.
    user->setEnabled(false);
    ui.frame({{0, TouchPhase::Moved, 460, kOnTrack}});
    EXPECT_TRUE(ui.world.gui().draws().empty());
    user->setEnabled(true);
    float before = user->value;
    // The finger is still down and x 200 is on the track, yet the value must stay: one frame
    // without drawing ended the hold, and a Moved cannot start a new one.
    ui.frame({{0, TouchPhase::Moved, 200, kOnTrack}});
    EXPECT_FLOAT_EQ(user->value, before);
}

TEST(DropDownTouches, OpenPickAndClose) {
    // heard lists the indices given to the listener, in order. It stays empty when the value does
    // not change, so opening and closing are silent.
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> taps;
        int value;
        bool expanded;
        std::vector<int> heard;
    } cases[] = {
        {"a touch on the closed box opens it", {{640, 380}}, 0, true, {}},
        {"a touch on an option picks it and closes", {{640, 380}, {640, 300}}, 1, false, {1}},
        {"the last row", {{640, 380}, {640, 245}}, 2, false, {2}},
        {"a touch outside the open list closes it unchanged", {{640, 380}, {100, 100}}, 0, false, {}},
        {"a touch on the box closes the open list", {{640, 380}, {640, 380}}, 0, false, {}},
        {"rows do nothing while closed", {{640, 300}}, 0, false, {}},
        {"picking the chosen option is no change", {{640, 380}, {640, 340}}, 0, false, {}},
        {"open again after a pick", {{640, 380}, {640, 300}, {640, 380}}, 1, true, {1}},
    };
    for (const Case& c : cases) {
        Ui ui;
        DropDown* d = difficulty(ui.world);
        std::vector<int> heard;
        d->onValueChanged(*d, [&](int i) { heard.push_back(i); });
        for (auto [x, y] : c.taps) ui.tap(x, y);
        EXPECT_EQ(d->value, c.value) << c.what;
        EXPECT_EQ(d->expanded, c.expanded) << c.what;
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

TEST(DropDownTouches, HeldFingerCountsOnceAndTwoFingersInOneFrameActInTurn) {
    Ui ui;
    DropDown* d = difficulty(ui.world);
    ui.frame({{0, TouchPhase::Began, 640, 380}});
    ui.frame({{0, TouchPhase::Stationary, 640, 380}});
    // y 300 is the second option's row, so this would pick it if moves counted.
    ui.frame({{0, TouchPhase::Moved, 640, 300}});
    EXPECT_TRUE(d->expanded) << "only the frame a touch begins in counts";
    EXPECT_EQ(d->value, 0);
    ui.frame({{0, TouchPhase::Ended, 640, 300}});
    // The list is still open. Finger 0 picks row 1 and closes it, then finger 1 finds a closed box
    // and opens it. In the other order the box would close first and the touch at 300 would do
    // nothing, leaving value 0.
    ui.frame({{0, TouchPhase::Began, 640, 300}, {1, TouchPhase::Began, 640, 380}});
    EXPECT_EQ(d->value, 1) << "the first finger picks";
    EXPECT_TRUE(d->expanded) << "the second opens the list again";
}

TEST(DropDownTouches, ListOpensAboveWithoutRoomBelowAndDrawsItsRows) {
    Ui ui;
    DropDown* d = difficulty(ui.world);
    d->object().setLocalPosition({0.5f, 0, 0});
    d->insetY = 20;  // box at y 20..60: three rows do not fit below
    // Three rows of 30 need 90 pixels and only 20 lie under the box, so the list stands on its top
    // edge: rows at y 120..150, 90..120 and 60..90.
    d->itemHeight = 30;
    EXPECT_FLOAT_EQ(d->optionRect(0, 1280, 720).y, 60 + 2 * 30) << "first option on top";
    EXPECT_FLOAT_EQ(d->optionRect(2, 1280, 720).y, 60);
    ui.tap(640, 40);
    ui.tap(640, 130);
    EXPECT_EQ(d->value, 0);
    ui.tap(640, 40);
    ui.tap(640, 75);
    EXPECT_EQ(d->value, 2);

    d->textColor = {1, 0, 0, 1};
    // The last argument chooses the part: false gives the box and its caption, true the list.
    auto closed = d->draws(1280, 720, false);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_FALSE(closed[0].label);
    EXPECT_TRUE(closed[1].label);
    EXPECT_EQ(closed[1].text, "Normal") << "the caption shows the chosen option";
    EXPECT_TRUE(d->draws(1280, 720, true).empty()) << "no list while closed";
    ui.tap(640, 40);
    auto open = d->draws(1280, 720, true);
    // Each row is a background followed by its label. Row i has its background at 2 * i, so index
    // 4 is the third row, picked above.
    ASSERT_EQ(open.size(), 6u);
    EXPECT_EQ(open[4].color, d->selectedColor) << "the chosen row stands out";
    EXPECT_EQ(open[0].color, d->listColor);
    EXPECT_EQ(open[1].text, "Extreme");
}

TEST(DropDownTouches, AListenerWhoseObjectIsGoneIsNotCalled) {
    Ui ui;
    DropDown* d = difficulty(ui.world);
    Object* screen = ui.world.createObject("DescriptionScreen");
    auto* owner = screen->addComponent<SliderUser>();
    int calls = 0;
    // The listener is tied to owner, a component on another object, and must fall silent when that
    // object is destroyed.
    d->onValueChanged(*owner, [&](int) { ++calls; });
    d->select(1);
    ui.world.destroy(screen);
    ui.frame();
    // The value still moves to 2, but calls stays at the 1 that came from select(1).
    d->select(2);
    d->select(7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d->value, 2) << "an index out of range changes nothing";
}
