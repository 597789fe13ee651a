/*
 * Checks how objects and their components live in a World: lookup by name, tag and path, the order
 * of lifecycle hooks, deferred destruction, and how updates follow activation and time scale. A
 * test builds a fresh Fixture, creates objects in its world, moves time on with frame or run, and
 * then reads what small recording behaviours collected. The enable and disable hooks come straight
 * from the call that switches something, while created, update and the fixed steps wait for a
 * frame. Objects belong to the fixture's world, so the raw pointers held here are good only while
 * the object exists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Records its hooks in order.
class Hooks : public Behaviour {
public:
    // Grows for the whole life of the component, so a test compares the full history or counts one
    // entry in it.
    std::vector<std::string> calls;
    const char* typeName() const override { return "Hooks"; }
    void created() override { calls.push_back("created"); }
    void onEnable() override { calls.push_back("enable"); }
    void onDisable() override { calls.push_back("disable"); }
    void update() override { calls.push_back("update"); }
};

// Counts the frame hooks it overrides; leaves update empty.
class LateOnly : public Behaviour {
public:
    int late = 0, fixed = 0;
    const char* typeName() const override { return "LateOnly"; }
    void lateUpdate() override { ++late; }
    void fixedUpdate() override { ++fixed; }
};

struct Fixture {
    Runtime rt{SettingsStore::inMemory()};
    // Bound to the world inside rt, so rt has to stay declared above it: members are initialised
    // in declaration order.
    World& world = rt.world();
};

}  // namespace

TEST(Objects, FindByNameAndTagSeeActiveObjectsOnly) {
    Fixture f;
    Object* a = f.world.createObject("Door");
    a->tag = "innerdoorClosed";
    a->setActive(false);
    EXPECT_EQ(f.world.find("Door"), nullptr);
    EXPECT_EQ(f.world.findWithTag("innerdoorClosed"), nullptr);
    EXPECT_EQ(f.world.findAny("Door"), a) << "scripts also reach inactive objects";
    // This second Door is active and has no tag, which is why two are counted by name here but one
    // by tag at the end.
    f.world.createObject("Door");
    EXPECT_EQ(f.world.findAllNamed("Door").size(), 2u) << "scene checks count inactive ones too";
    a->setActive(true);
    // Both doors are active by now, and the one created first is found.
    EXPECT_EQ(f.world.find("Door"), a);
    EXPECT_EQ(f.world.findWithTag("innerdoorClosed"), a);
    EXPECT_EQ(f.world.find("door"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(f.world.countTag("innerdoorClosed"), 1);
}

TEST(Objects, PathsReachInactiveChildren) {
    Fixture f;
    Object* hud = f.world.createObject("HUD");
    Object* text = f.world.createObject("Day Text", hud);
    hud->setActive(false);
    // active() takes the parents into account, activeSelf() reads the object's own switch: hiding
    // the HUD turns off the first and leaves the second.
    EXPECT_FALSE(text->active());
    EXPECT_TRUE(text->activeSelf());
    EXPECT_EQ(f.world.findPath("HUD/Day Text"), text);
    EXPECT_EQ(f.world.findAny("HUD/Day Text"), text);
    EXPECT_EQ(text->path(), "HUD/Day Text");
}

TEST(Objects, CreatedRunsOnceWhenFirstActiveAndEnabledBeforeTheFirstUpdate) {
    Fixture f;
    Object* o = f.world.createObject("O");
    o->setActive(false);
    // Two things hold the component back, its inactive object and its own switch. Lifting the
    // first alone must not run a hook.
    auto* h = o->addComponent<Hooks>();
    h->setEnabled(false);
    f.world.frame(World::kHeadlessFrame);
    o->setActive(true);
    f.world.frame(World::kHeadlessFrame);
    EXPECT_TRUE(h->calls.empty()) << "still disabled";
    h->setEnabled(true);
    f.world.frame(World::kHeadlessFrame);
    h->setEnabled(false);
    h->setEnabled(true);
    f.world.frame(World::kHeadlessFrame);
    // enable comes from setEnabled itself, created waits for the next frame and runs just ahead of
    // the first update. Switching off and on again repeats enable but not created.
    EXPECT_EQ(h->calls, (std::vector<std::string>{"enable", "created", "update", "disable", "enable", "update"}));
}

TEST(Objects, DeactivatingAParentDisablesComponentsBelowIt) {
    Fixture f;
    Object* parent = f.world.createObject("P");
    Object* child = f.world.createObject("C", parent);
    auto* h = child->addComponent<Hooks>();
    parent->setActive(false);
    f.world.frame(World::kHeadlessFrame);
    parent->setActive(true);
    // The one frame runs while the parent is off, so neither created nor update appears. The last
    // enable has no frame after it and must come from setActive itself.
    EXPECT_EQ(h->calls, (std::vector<std::string>{"enable", "disable", "enable"}));
}

TEST(Objects, DestroyIsDeferredToTheEndOfTheFrame) {
    Fixture f;
    Object* o = f.world.createObject("Vase");
    Object* child = f.world.createObject("Shard", o);
    // A ref turns false once its object is gone; the raw pointers o and child would dangle after
    // the frame below.
    ObjectRef ref = o->ref();
    ObjectRef childRef = child->ref();
    f.world.destroy(o);
    EXPECT_EQ(f.world.find("Vase"), o) << "still there until the frame ends";
    f.world.frame(World::kHeadlessFrame);
    EXPECT_EQ(f.world.find("Vase"), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
}

TEST(Objects, DestroyAfterSecondsCountsScaledTime) {
    Fixture f;
    ObjectRef ref = f.world.createObject("Marker")->ref();
    f.world.destroy(ref.get(), 0.5);
    f.world.run(0.4);
    f.world.time().timeScale = 0;
    f.world.run(5);
    EXPECT_TRUE(ref);
    f.world.time().timeScale = 1;
    // The clock stood at 0.4 s through the five frozen seconds, so 0.15 s more brings it to 0.55 s
    // and past the 0.5 s delay.
    f.world.run(0.15);
    EXPECT_FALSE(ref);
}

TEST(Objects, FixedStepsFollowScaledTime) {
    Fixture f;
    struct Stepper : Behaviour {
        int steps = 0, updates = 0;
        float stepDelta = 0;
        const char* typeName() const override { return "Stepper"; }
        void fixedUpdate() override {
            ++steps;
            // Inside a fixed step deltaTime is the step's length, not the frame's.
            stepDelta = world().time().deltaTime;
        }
        void update() override { ++updates; }
    };
    auto* s = f.world.createObject("S")->addComponent<Stepper>();
    f.world.run(1.0);
    EXPECT_EQ(s->steps, 50);
    EXPECT_FLOAT_EQ(s->stepDelta, 0.02f);
    f.world.time().timeScale = 0;
    f.world.run(1.0);
    EXPECT_EQ(s->steps, 50) << "no steps while frozen";
    // Two runs of one second at 60 frames each, the second of them frozen.
    EXPECT_EQ(s->updates, 120) << "per-frame updates go on while frozen";
    f.world.time().timeScale = 2;
    f.world.run(1.0);
    // At double speed one second holds 100 steps, on top of the 50 from before the freeze.
    EXPECT_EQ(s->steps, 150);
}

TEST(Objects, EmptyHooksAreSkippedWhileOverriddenOnesKeepRunning) {
    // The world learns per class that update is empty; overridden hooks of
    // the same class, and every hook of another class, must still run,
    // including on components that were inactive while it learnt.
    Fixture f;
    std::vector<LateOnly*> late;
    std::vector<Hooks*> hooks;
    for (int i = 0; i < 3; ++i) {
        late.push_back(f.world.createObject("L")->addComponent<LateOnly>());
        hooks.push_back(f.world.createObject("H")->addComponent<Hooks>());
    }
    // The third of each kind sits out the first second, while the world learns from the other two.
    late[2]->object().setActive(false);
    hooks[2]->object().setActive(false);
    f.world.run(1.0);
    late[2]->object().setActive(true);
    hooks[2]->object().setActive(true);
    f.world.run(1.0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // 60 frames and 50 fixed steps a second: two seconds for the first two components, one for
        // the third.
        EXPECT_EQ(late[i]->late, i < 2 ? 120 : 60);
        EXPECT_EQ(late[i]->fixed, i < 2 ? 100 : 50);
        EXPECT_EQ(std::count(hooks[i]->calls.begin(), hooks[i]->calls.end(), "update"), i < 2 ? 120 : 60);
    }
    EXPECT_FALSE(late[2]->usesHook(Behaviour::kUpdate)) << "learnt from the other LateOnly components";
    EXPECT_TRUE(hooks[2]->usesHook(Behaviour::kUpdate));
}

TEST(Objects, EveryWayOfSwitchingAComponentOffAndOnStopsAndResumesItsUpdates) {
    // One way of switching off with its counterpart. The lambdas capture nothing, so plain
    // function pointers can hold them.
    struct Way {
        const char* name;
        void (*off)(Hooks&, Object& shelf);
        void (*on)(Hooks&, Object& shelf);
    };
    const Way ways[] = {
        {"disabled", [](Hooks& h, Object&) { h.setEnabled(false); }, [](Hooks& h, Object&) { h.setEnabled(true); }},
        {"own object off", [](Hooks& h, Object&) { h.object().setActive(false); },
         [](Hooks& h, Object&) { h.object().setActive(true); }},
        {"parent off", [](Hooks& h, Object&) { h.object().parent()->setActive(false); },
         [](Hooks& h, Object&) { h.object().parent()->setActive(true); }},
        {"moved under an inactive object", [](Hooks& h, Object& shelf) { h.object().setParent(&shelf); },
         [](Hooks& h, Object&) { h.object().setParent(nullptr); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Fixture f;
        Object* shelf = f.world.createObject("Shelf");
        shelf->setActive(false);
        Object* parent = f.world.createObject("P");
        auto* h = f.world.createObject("C", parent)->addComponent<Hooks>();
        f.world.run(0.5);
        way.off(*h, *shelf);
        f.world.run(0.5);
        way.on(*h, *shelf);
        f.world.run(0.5);
        // Half a second is 30 frames: 30 + 0 + 30. Updates that went on while off would give 90,
        // updates that did not come back 30.
        EXPECT_EQ(std::count(h->calls.begin(), h->calls.end(), "update"), 60);
    }
}

TEST(Objects, AComponentSwitchedByAnEarlierOneInTheSameFrameFollowsTheSwitchAtOnce) {
    // Components run in creation order: what an update switches further on
    // in the list shows in that very pass.
    struct Switcher : Behaviour {
        Behaviour* on = nullptr;
        Behaviour* off = nullptr;
        const char* typeName() const override { return "Switcher"; }
        void update() override {
            if (on) on->setEnabled(true);
            if (off) off->setEnabled(false);
        }
    };
    Fixture f;
    auto* switcher = f.world.createObject("S")->addComponent<Switcher>();
    auto* woken = f.world.createObject("W")->addComponent<Hooks>();
    auto* stopped = f.world.createObject("T")->addComponent<Hooks>();
    // One frame with everything on gets created out of the way, so the later switch is a plain
    // re-enable.
    f.world.frame(World::kHeadlessFrame);
    woken->setEnabled(false);
    f.world.frame(World::kHeadlessFrame);
    switcher->on = woken;
    switcher->off = stopped;
    f.world.frame(World::kHeadlessFrame);
    // The woken one updates in frames 1 and 3, the stopped one in frames 1 and 2: in frame 3 both
    // switches take hold before their turn comes.
    EXPECT_EQ(std::count(woken->calls.begin(), woken->calls.end(), "update"), 2);
    EXPECT_EQ(std::count(stopped->calls.begin(), stopped->calls.end(), "update"), 2);
}
