/*
 * Pins down when coroutine routines run, wait and stop. Stepper supplies small routine bodies that
 * write to a shared log as they pass each point, and Fixture owns the world, the log and the
 * helpers that create steppers and advance frames. A test starts a routine on a component, moves
 * time on, changes the state of its object or component, and compares the log with the order
 * expected. The log must be handed to a Stepper before a routine starts, because the body runs at
 * once up to its first wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// Writes a step name into a shared log as its routine gets there.
class Stepper : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    // Must be set before deactivatesItself starts, as the routine uses it without a check.
    Object* toDeactivate = nullptr;
    const char* typeName() const override { return "Stepper"; }

    Routine deactivatesItself() {
        log->push_back("before first wait");
        co_await nextFrame();
        log->push_back("after first wait");
        // Deactivation doesn't cut the body short, because a coroutine can only be left where it
        // suspends. The line after this one still runs, and the wait after that is where it ends.
        toDeactivate->setActive(false);
        log->push_back("still runs up to the next wait");
        co_await nextFrame();
        log->push_back("never");
    }
    Routine waitsSeconds(double s) {
        co_await seconds(s);
        log->push_back("woke");
    }
    Routine countsFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await nextFrame();
            log->push_back("frame");
        }
    }
    Routine waitsFor(RoutineHandle other) {
        co_await other;
        log->push_back("other finished");
    }
};

struct Fixture {
    Runtime rt{SettingsStore::inMemory()};
    World& world = rt.world();
    std::vector<std::string> log;

    Stepper* stepper(const char* name = "S") {
        // Each stepper gets its own object, so deactivating one leaves the routines of the others
        // alone.
        auto* s = world.createObject(name)->addComponent<Stepper>();
        s->log = &log;
        return s;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(World::kHeadlessFrame);
    }
};

}  // namespace

TEST(Routines, RunSynchronouslyToTheFirstWait) {
    Fixture f;
    auto* s = f.stepper();
    s->toDeactivate = &s->object();
    s->startRoutine(s->deactivatesItself());
    EXPECT_EQ(f.log, std::vector<std::string>{"before first wait"});
}

TEST(Routines, DeactivatingTheOwnerStopsAtTheNextWaitAndNeverResumes) {
    Fixture f;
    auto* s = f.stepper();
    s->toDeactivate = &s->object();
    s->startRoutine(s->deactivatesItself());
    f.frames(3);
    // Switching the object on again must not revive the routine, so the last log line stays
    // unwritten.
    s->object().setActive(true);
    f.frames(3);
    EXPECT_EQ(f.log, (std::vector<std::string>{"before first wait", "after first wait", "still runs up to the next wait"}));
    EXPECT_EQ(f.world.runningRoutines(), 0);
}

TEST(Routines, DeactivatingAParentStopsRoutinesOfChildren) {
    Fixture f;
    Object* parent = f.world.createObject("Parent");
    auto* s = f.stepper("Child");
    s->object().setParent(parent);
    s->startRoutine(s->countsFrames(10));
    f.frames(2);
    parent->setActive(false);
    // Off and on again with no frame between: the stop has to happen at the deactivation itself,
    // as a check made in the next frame would find the parent active. The log stays at the two
    // entries from before.
    parent->setActive(true);
    f.frames(5);
    EXPECT_EQ(f.log.size(), 2u);
}

TEST(Routines, DisablingTheComponentDoesNotStopThem) {
    Fixture f;
    auto* s = f.stepper();
    s->startRoutine(s->countsFrames(3));
    // Unlike deactivating the object, this leaves the routine running, so all three frames are
    // logged.
    s->setEnabled(false);
    f.frames(5);
    EXPECT_EQ(f.log.size(), 3u);
}

TEST(Routines, AStoppedRoutineNeverResumesWhileItsSiblingsGoOn) {
    Fixture f;
    auto* s = f.stepper();
    RoutineHandle stopped = s->startRoutine(s->waitsSeconds(0.1));
    s->startRoutine(s->countsFrames(3));
    stopped.stop();
    EXPECT_FALSE(stopped.running());
    f.frames(20);
    EXPECT_EQ(f.log, (std::vector<std::string>{"frame", "frame", "frame"}));
    // Stopping a routine twice, or through a handle that refers to none, must do nothing.
    stopped.stop();
    RoutineHandle().stop();
}

TEST(Routines, BelongToTheComponentTheyWereStartedOn) {
    Fixture f;
    auto* caller = f.stepper("Caller");
    auto* owner = f.stepper("Owner");
    // The caller's routine body, owned by the other object.
    owner->startRoutine(caller->countsFrames(10));
    f.frames(2);
    caller->object().setActive(false);
    f.frames(2);
    EXPECT_EQ(f.log.size(), 4u) << "the caller's object going off must not stop it";
    owner->object().setActive(false);
    f.frames(2);
    EXPECT_EQ(f.log.size(), 4u);
}

TEST(Routines, SecondWaitsCountScaledTimeAndFreezeAtTimeScaleZero) {
    Fixture f;
    auto* s = f.stepper();
    s->startRoutine(s->waitsSeconds(1.0));
    f.world.run(0.5);
    f.world.time().timeScale = 0;
    f.world.run(10);
    EXPECT_TRUE(f.log.empty());
    f.world.time().timeScale = 1;
    // The time that counts is 0.5 + 0 + 0.45 = 0.95 s, still short of 1. The last 0.1 s brings it
    // to 1.05 and wakes the routine.
    f.world.run(0.45);
    EXPECT_TRUE(f.log.empty());
    f.world.run(0.1);
    EXPECT_EQ(f.log, std::vector<std::string>{"woke"});
}

TEST(Routines, FrameWaitsGoOnAtTimeScaleZero) {
    Fixture f;
    auto* s = f.stepper();
    f.world.time().timeScale = 0;
    s->startRoutine(s->countsFrames(3));
    f.frames(3);
    EXPECT_EQ(f.log.size(), 3u);
}

TEST(Routines, AWaiterResumesInTheFrameTheAwaitedRoutineEnds) {
    Fixture f;
    auto* s = f.stepper();
    RoutineHandle inner = s->startRoutine(s->countsFrames(2));
    // The waiter starts after the routine it awaits, and its entry must follow in the same second
    // frame, not one frame later.
    s->startRoutine(s->waitsFor(inner));
    f.frames(2);
    EXPECT_EQ(f.log, (std::vector<std::string>{"frame", "frame", "other finished"}));
}

TEST(Routines, DestroyingTheOwnerStopsThem) {
    Fixture f;
    auto* s = f.stepper();
    s->startRoutine(s->countsFrames(10));
    f.frames(1);
    f.world.destroy(&s->object());
    f.frames(3);
    EXPECT_EQ(f.log.size(), 1u);
    EXPECT_EQ(f.world.runningRoutines(), 0);
}

TEST(Routines, AnObjectKnowsWhetherRoutinesOfItsComponentsStillRun) {
    Fixture f;
    auto* a = f.stepper("A");
    auto* b = f.stepper("B");
    a->startRoutine(a->waitsSeconds(0.5));
    b->startRoutine(b->countsFrames(1));
    f.frames(3);
    EXPECT_TRUE(f.world.routinesRunningOn(a->object()));
    EXPECT_FALSE(f.world.routinesRunningOn(b->object())) << "its routine has ended";
    // Together with the three frames before, this takes the total past the 0.5 s wait.
    f.world.run(0.5);
    EXPECT_FALSE(f.world.routinesRunningOn(a->object()));
}
