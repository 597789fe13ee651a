/*
 * Feeds made-up touches to on-screen controls and reads back the input axes, tap counts and
 * receiver calls they cause. Kit builds a runtime and 200-pixel zones, and its frame queues
 * touches before running one world frame, so a control's reaction can be checked as soon as frame
 * returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

// Counts the stick's calls.
class Walker : public Behaviour {
public:
    int walks = 0, stops = 0;
    const char* typeName() const override { return "Walker"; }
    void describe(Fields& f) override {
        // The stick is given only an object reference, so its calls arrive through these
        // registered names.
        f.method("walk", [this] { ++walks; });
        f.method("stopwalk", [this] { ++stops; });
    }
};

struct Kit {
    Runtime rt{SettingsStore::inMemory()};
    World& world = rt.world();
    Input& input = rt.input();

    // A zone covering pixels 0..200 on both axes.
    template <class T>
    T* zone(const char* name) {
        Object* o = world.createObject(name);
        auto* g = o->addComponent<UiImage>();
        g->width = g->height = 200;
        return o->addComponent<T>();
    }
    void frame(std::initializer_list<Touch> events = {}) {
        for (const Touch& t : events) input.feedTouch(t.fingerId, t.phase, t.x, t.y);
        world.frame(World::kHeadlessFrame);
    }
};

}  // namespace

TEST(TouchKit, TheStickWritesItsAxesAndZeroesThemOnRelease) {
    Kit k;
    auto* stick = k.zone<Joystick>("Stick");
    auto* walker = k.world.createObject("Main Camera")->addComponent<Walker>();
    stick->walkReceiver = walker->object().ref();
    k.frame({{0, TouchPhase::Began, 100, 100}});
    k.frame({{0, TouchPhase::Moved, 100, 200}});
    // From the centre at 100 to the edge at 200 is full deflection, hence 1.
    EXPECT_FLOAT_EQ(k.input.axis("Vertical"), 1);
    EXPECT_FLOAT_EQ(k.input.axis("Horizontal"), 0);
    k.frame({{0, TouchPhase::Moved, 200, 200}});
    // Full deflection on both axes is scaled back to length 1, which leaves 0.7071 on each.
    EXPECT_NEAR(k.input.axis("Vertical"), 0.7071, 1e-3) << "a diagonal is as fast as straight on";
    int walksWhileHeld = walker->walks;
    // One call for each frame with the finger down, including the first, where it had not moved
    // yet.
    EXPECT_EQ(walksWhileHeld, 3);
    k.frame({{0, TouchPhase::Ended, 200, 200}});
    EXPECT_FLOAT_EQ(k.input.axis("Vertical"), 0);
    k.world.run(1);
    EXPECT_EQ(walker->stops, 1) << "stop once when no finger is left, then wait for the next touch";
}

TEST(TouchKit, AScriptedAxisIsLeftAloneWhileNoFingerIsOnTheStick) {
    Kit k;
    k.zone<Joystick>("Stick");
    // A stick that wrote zeros on every idle frame would wipe out this value.
    k.input.setAxis("Vertical", 0.5f);
    k.world.run(0.5);
    EXPECT_FLOAT_EQ(k.input.axis("Vertical"), 0.5f);
}

TEST(TouchKit, TwoQuickTapsOnAPadCountAsADoubleTap) {
    Kit k;
    auto* pad = k.zone<TouchPad>("Pad");
    k.frame({{0, TouchPhase::Began, 50, 50}});
    EXPECT_TRUE(pad->fingerDown());
    k.frame({{0, TouchPhase::Ended, 50, 50}});
    k.frame({{0, TouchPhase::Began, 50, 50}});
    EXPECT_EQ(pad->tapCount(), 2);
    k.frame({{0, TouchPhase::Ended, 50, 50}});
    k.world.run(1);
    k.frame({{0, TouchPhase::Began, 50, 50}});
    EXPECT_EQ(pad->tapCount(), 1) << "a tap after the window starts a new series";
    // Pixel 50 lies halfway from the centre at 100 to the left edge: (50 - 100) / 100 = -0.5.
    EXPECT_FLOAT_EQ(pad->positionX(), -0.5f);
}

TEST(TouchKit, ALookPadTurnsSwipesIntoOneFrameOfLookAxes) {
    Kit k;
    k.zone<LookPad>("Look");
    k.frame({{0, TouchPhase::Began, 100, 100}});
    k.frame({{0, TouchPhase::Moved, 120, 90}});
    // The finger moved 20 pixels right and 10 down, and a tenth of each gives 2 and -1.
    EXPECT_FLOAT_EQ(k.input.axis("Mouse X"), 2);
    EXPECT_FLOAT_EQ(k.input.axis("Mouse Y"), -1);
    k.frame();
    EXPECT_FLOAT_EQ(k.input.axis("Mouse X"), 0) << "a still finger does not turn";
}
