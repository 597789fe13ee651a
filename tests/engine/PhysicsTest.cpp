/*
 * Checks the physics world from the outside: trigger events, ray queries, rigid bodies, hinges,
 * ignored pairs and physics fields in scene files. A Scene provides box and crate builders and a
 * step counter, and tests advance it either by seconds with run or by an exact number of fixed
 * steps. Behaviours such as TriggerLog and Mover run in the fixed step beside the physics, one
 * noting events by step number, the other moving objects by code. Many tests are tables of cases
 * that build a new scene per row, so one row's bodies cannot disturb the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// The world's fixed step. It serves as the frame length in Scene::steps, as the time in Mover, and
// in the expected speeds.
constexpr float kStep = 0.02f;

struct TriggerEvent {
    std::string kind;
    std::string other;
    // Step number as counted by the log that recorded the event, so two logs agree only if they
    // began counting together.
    int step;
    // Compares the step as well, so an expected list pins down when an event came and not just
    // which one.
    bool operator==(const TriggerEvent&) const = default;
};

// Records trigger callbacks with the number of the fixed step they came in.
class TriggerLog : public Behaviour {
public:
    std::vector<TriggerEvent> events;
    int steps = 0;
    const char* typeName() const override { return "TriggerLog"; }
    // Runs ahead of the trigger callbacks of the same step: the first step's events carry 1, not
    // 0. An inactive log does not count.
    void fixedUpdate() override { ++steps; }
    void onTriggerEnter(Collider& o) override { events.push_back({"enter", o.object().name, steps}); }
    void onTriggerStay(Collider& o) override { events.push_back({"stay", o.object().name, steps}); }
    void onTriggerExit(Collider& o) override { events.push_back({"exit", o.object().name, steps}); }

    int count(const std::string& kind, const std::string& other) const {
        int n = 0;
        // The comparison is a bool and adds 0 or 1.
        for (auto& e : events) n += e.kind == kind && e.other == other;
        return n;
    }
    // The events about one other object, in the order they came. An empty result means the two
    // never met.
    std::vector<TriggerEvent> with(const std::string& other) const {
        std::vector<TriggerEvent> out;
        for (auto& e : events)
            if (e.other == other) out.push_back(e);
        return out;
    }
};

// Counts fixed steps, so tests can run an exact number of them.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    const char* typeName() const override { return "StepCounter"; }
    void fixedUpdate() override { ++steps; }
};

// Moves its object at a steady speed by code, each fixed step.
class Mover : public Behaviour {
public:
    // Metres a second in the parent's space, as it is added to the local position.
    Vec3 velocity;
    const char* typeName() const override { return "Mover"; }
    // Sets the pose directly, with no force or body involved. At 2 m/s that is 4 cm a step.
    void fixedUpdate() override { object().setLocalPosition(object().localPosition() + velocity * kStep); }
};

struct Scene {
    Runtime rt{SettingsStore::inMemory()};
    World& world = rt.world();
    PhysicsWorld& physics = *PhysicsWorld::of(world);
    // Made before a test adds its own objects. It depends on world, so it has to stay declared
    // below it.
    StepCounter& counter = *world.createObject("Clock")->addComponent<StepCounter>();

    // The position is in world space even with a parent, because setPosition comes after the
    // object has been attached. Without a Rigidbody the box stays where it is put.
    Object* box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false, Object* parent = nullptr) {
        Object* o = world.createObject(name, parent);
        o->setPosition(position);
        auto* c = o->addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return o;
    }
    // A 40 x 40 m floor with its top at y = 0.
    Object* floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // The collider goes on first and the body is added to the same object. It is a cube of the
    // given edge and rests on the floor at half of it.
    Rigidbody* crate(const std::string& name, Vec3 position, float size = 1) {
        Object* o = box(name, position, {size, size, size});
        return o->addComponent<Rigidbody>();
    }
    // Frames of a step's length do not always hold a step (float rounding).
    void steps(int n) {
        // Ends when the clock has counted n more steps, however many frames that takes. Time must
        // not be frozen, or the count would stand still and the loop would not end.
        for (int target = counter.steps + n; counter.steps < target;) world.frame(kStep);
    }
};

// Enter, then a stay on every step, then exit: each exactly once per step.
void expectUnbrokenVisit(const TriggerLog& log, const std::string& other) {
    // For an enter at step 10 and four events in all, the stays must carry 11 and 12 and the exit
    // 13.
    auto ev = log.with(other);
    // Returns from this helper alone. A caller that goes on to read the events has to check
    // HasFatalFailure first.
    ASSERT_GE(ev.size(), 2u) << "no visit by " << other;
    EXPECT_EQ(ev.front().kind, "enter");
    EXPECT_EQ(ev.back().kind, "exit");
    for (std::size_t i = 1; i + 1 < ev.size(); ++i) {
        EXPECT_EQ(ev[i].kind, "stay") << "event " << i;
        EXPECT_EQ(ev[i].step, ev.front().step + static_cast<int>(i)) << "a stay per step, event " << i;
    }
    EXPECT_EQ(ev.back().step, ev.front().step + static_cast<int>(ev.size()) - 1);
}

}  // namespace

// Triggers --------------------------------------------------------------------------

TEST(Trigger, ObjectWalkedThroughByCodeReportsEnterStaysAndExitOnBothSides) {
    Scene s;
    Object* zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Object* crate = s.box("Crate", {-3, 0, 0}, {1, 1, 1});
    auto* zoneLog = zone->addComponent<TriggerLog>();
    auto* crateLog = crate->addComponent<TriggerLog>();
    // From x = -3 to x = 3 in the three seconds, so the whole visit fits into the run.
    crate->addComponent<Mover>()->velocity = {2, 0, 0};  // 4 cm a step
    s.world.run(3);

    expectUnbrokenVisit(*zoneLog, "Crate");
    expectUnbrokenVisit(*crateLog, "Zone");
    // Both lists are read with front() below, which needs them to hold something.
    if (HasFatalFailure()) return;
    // They overlap while |x| < 1.5: 3 m at 4 cm a step.
    int touching = static_cast<int>(zoneLog->with("Crate").size()) - 1;
    EXPECT_NEAR(touching, 75, 2);
    // Both logs were added before the first step, so their step numbers can be compared.
    EXPECT_EQ(zoneLog->with("Crate").front().step, crateLog->with("Zone").front().step);
}

TEST(Trigger, AStayListenerGivenByAnEarlierCallbackHearsThatSameStep) {
    // Pairs nobody hears send no stays; one made to hear by a callback of
    // the same step gets its stay in that step, in the pairs' usual order.
    struct GivesListener : Behaviour {
        // Object that receives the listener; it is not the one this behaviour sits on.
        Object* to = nullptr;
        TriggerLog* given = nullptr;
        const char* typeName() const override { return "GivesListener"; }
        void onTriggerEnter(Collider&) override {
            // Once given, the log is kept, so a second visitor adds no second one.
            if (!given) given = to->addComponent<TriggerLog>();
        }
    };
    Scene s;
    Object* door = s.box("Door", {0, 0, 0}, {2, 2, 2}, true);
    Object* visitor = s.box("Visitor", {-3, 0, 0}, {1, 1, 1});
    visitor->addComponent<Mover>()->velocity = {2, 0, 0};
    // Room and Sleeper overlap from the start and have no listener, so their pair is already
    // running, unheard, when the log arrives.
    Object* room = s.box("Room", {10, 0, 0}, {2, 2, 2}, true);
    s.box("Sleeper", {10, 0, 0}, {1, 1, 1});
    // The visitor comes up against the door's 1 m half-width at x = -1.5, around step 38, well
    // inside the 100 steps allowed below.
    auto* giver = door->addComponent<GivesListener>();
    giver->to = room;
    while (!giver->given && s.counter.steps < 100) s.steps(1);
    ASSERT_NE(giver->given, nullptr) << "the visitor never reached the door";
    // The new log must hear a stay before its first full step has passed. It gets no enter, as
    // that lay many steps back.
    EXPECT_EQ(giver->given->count("stay", "Sleeper"), 1);
    s.steps(3);
    // One from the step in which it was added and three from the steps after.
    EXPECT_EQ(giver->given->count("stay", "Sleeper"), 4);
}

TEST(Trigger, TwoTriggersReportToEachOther) {
    Scene s;
    Object* a = s.box("A", {0, 0, 0}, {1, 1, 1}, true);
    Object* b = s.box("B", {0, 0, 3}, {1, 1, 1}, true);
    auto* logA = a->addComponent<TriggerLog>();
    auto* logB = b->addComponent<TriggerLog>();
    // B passes through A from z = 3 to z = -3 and touches it while |z| < 1, for about 50 steps.
    b->addComponent<Mover>()->velocity = {0, 0, -2};
    s.world.run(3);
    expectUnbrokenVisit(*logA, "B");
    expectUnbrokenVisit(*logB, "A");
}

// A controller moves every step, even by nothing: the pairs it stands in or
// by are looked at again each step, from the same two poses.
class Stander : public Behaviour {
public:
    struct Leg {
        // Steps still to go; fixedUpdate counts it down in place.
        int steps;
        Vec3 velocity;
    };
    // Used up from the front. When the list is empty the stander still calls move, with no
    // distance.
    std::vector<Leg> legs;
    const char* typeName() const override { return "Stander"; }
    void fixedUpdate() override {
        Vec3 v;
        while (!legs.empty() && legs.front().steps == 0) legs.erase(legs.begin());
        if (!legs.empty()) {
            // Copied out before the count changes. A leg that reaches 0 is removed at the start of
            // the next step, so it is used for exactly its number of steps.
            v = legs.front().velocity;
            --legs.front().steps;
        }
        object().getComponent<CharacterController>()->move(v * kStep);
    }
};

TEST(Trigger, AControllerStandingByATriggerEntersOnTimeAndHearsEveryStayInside) {
    Scene s;
    // Turned, its bounds reach past its faces, so the two are paired while apart.
    Object* zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    // Turned, the zone's bounds reach 1.41 along x and z while its faces stay 1 m from the centre.
    // The player stands straight out from one of those faces.
    zone->setEulerAngles({0, 45, 0});
    auto* zoneLog = zone->addComponent<TriggerLog>();
    Object* player = s.world.createObject("Player");
    // The vector (1, 0, 1) has length 1.41, so the product is 2 long: 2 less the 1 m to the face
    // and the 0.4 radius leaves the gap of 0.6.
    player->setPosition(Vec3{1, 0, 1} * std::sqrt(2.0f));  // 2 from the centre, 0.6 from the face
    auto* cc = player->addComponent<CharacterController>();
    cc->setRadius(0.4f);
    cc->setHeight(1.8f);
    const Vec3 in = Vec3{-1, 0, -1} * std::sqrt(2.0f);  // 4 cm a step, straight at the face
    // 100 steps beside the zone, 20 steps covering 0.8 m, which ends 0.2 m inside, and 100 steps
    // standing there.
    player->addComponent<Stander>()->legs = {{100, {}}, {20, in}, {100, {}}};
    s.steps(100);
    // A hundred looks at a near miss must not add up to an enter.
    EXPECT_TRUE(zoneLog->events.empty());

    s.steps(120);
    auto visit = zoneLog->with("Player");
    // Ends the test here if nothing came, before front() and back() are used.
    ASSERT_FALSE(visit.empty());
    EXPECT_EQ(visit.front().kind, "enter");
    EXPECT_NEAR(visit.front().step, 115, 2) << "the 0.6 gap closes in 15 steps";
    for (std::size_t i = 1; i < visit.size(); ++i) {
        EXPECT_EQ(visit[i].kind, "stay") << "event " << i;
        EXPECT_EQ(visit[i].step, visit.front().step + static_cast<int>(i)) << "a stay per step, event " << i;
    }
    // The last of the 220 steps still brings a stay: standing still inside neither ends the visit
    // nor silences it.
    EXPECT_EQ(visit.back().step, 220);
}

TEST(Trigger, OverlappingBoundsWithoutContactIsNotAnEnter) {
    Scene s;
    // Turned 45 degrees, the zone's bounding box reaches corners the zone does not.
    Object* zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->setEulerAngles({0, 45, 0});
    auto* log = zone->addComponent<TriggerLog>();
    // At 1.2 with a half size of 0.1 it lies within the bounds, which reach 1.41. Its nearest
    // corner is 1.1 * 1.41 = 1.56 out along the diagonal, where the zone's face is at 1.
    s.box("Pebble", {1.2f, 0, 1.2f}, {0.2f, 0.2f, 0.2f});
    s.steps(5);
    EXPECT_TRUE(log->events.empty());
    // Now 0.71 out along the diagonal, inside the face at 1, with the same two bounds overlapping
    // as before.
    s.world.findAny("Pebble")->setPosition({0.5f, 0, 0.5f});
    s.steps(1);
    EXPECT_EQ(log->count("enter", "Pebble"), 1);
}

// A sphere trigger meets another shape where the surfaces meet: a centimetre
// short is no touch and a centimetre in is one, on faces, rounded edges, a
// body's box and a mesh, whichever of the two is the trigger.
TEST(Trigger, ASphereTouchesWhereTheSurfacesMeet) {
    struct Case {
        const char* name;
        std::function<Object*(Scene&)> make;  // what the sphere meets, round the origin
        Vec3 apart, touching;                  // the sphere's centre, radius 1
        // True unless a row says otherwise. When false, the trigger is the object that make
        // returns.
        bool sphereIsTrigger = true;
    };
    auto plane = [](Scene& s) {
        Object* o = s.world.createObject("Other");
        o->setLocalScale({0.4f, 1, 0.4f});  // 4 x 4 m at y = 0
        o->addComponent<MeshCollider>()->setMesh("plane");
        return o;
    };
    // The sphere has radius 1, so a face at x = 1 is touched from a centre below 2. The turned
    // box's edge lies at 0.99 * 1.414 + 0.01 = 1.41, which puts the limit at 2.41, between 2.40
    // and 2.42. At the mesh edge, x = 2 and y = 0, the offsets of 0.75 and 0.65 both ways give
    // distances of 1.06 and 0.92.
    const Case cases[] = {
        {"box face", [](Scene& s) { return s.box("Other", {}, {2, 2, 2}); }, {2.01f, 0, 0}, {1.99f, 0, 0}},
        // A fixed box's edges are rounded by 1 cm: the edge reaches 0.99 * sqrt(2) + 0.01.
        {"turned box's edge", [](Scene& s) {
             Object* o = s.box("Other", {}, {2, 2, 2});
             o->setEulerAngles({0, 45, 0});
             return o;
         }, {2.42f, 0, 0}, {2.40f, 0, 0}},
        {"kinematic body's box", [](Scene& s) {
             Rigidbody* body = s.crate("Other", {}, 2);
             // Keeps gravity from moving the box away from the sphere during the three steps.
             body->isKinematic = true;
             return &body->object();
         }, {2.01f, 0, 0}, {1.99f, 0, 0}},
        {"mesh face", plane, {0, 1.01f, 0}, {0, 0.99f, 0}},
        // Within a metre of the plane's own plane, but past its edge.
        {"mesh edge", plane, {2.75f, 0.75f, 0}, {2.65f, 0.65f, 0}},
        {"box trigger, solid sphere", [](Scene& s) { return s.box("Other", {}, {2, 2, 2}, true); },
         {2.01f, 0, 0}, {1.99f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        // The same row twice, a centimetre or so either side of contact, so a test that is too
        // eager and one that is too strict both show.
        for (bool touching : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (touching ? ", touching" : ", apart"));
            Scene s;
            Object* other = c.make(s);
            Object* ball = s.world.createObject("Ball");
            ball->setPosition(touching ? c.touching : c.apart);
            auto* sphere = ball->addComponent<SphereCollider>();
            sphere->setRadius(1);
            sphere->setTrigger(c.sphereIsTrigger);
            // The log sits on the trigger, whichever of the two objects that is.
            auto* log = (c.sphereIsTrigger ? ball : other)->addComponent<TriggerLog>();
            s.steps(3);
            EXPECT_EQ(log->count("enter", c.sphereIsTrigger ? "Other" : "Ball"), touching ? 1 : 0);
            // Three steps in contact give the enter in the first and a stay in each of the other
            // two.
            EXPECT_EQ(log->count("stay", c.sphereIsTrigger ? "Other" : "Ball"), touching ? 2 : 0);
        }
    }
}

TEST(Trigger, ColliderSwitchedOnInsideGetsEnterAtTheNextStepEachTime) {
    Scene s;
    Object* zone = s.box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* zoneLog = zone->addComponent<TriggerLog>();
    Object* lamp = s.box("Lamp", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* lampLog = lamp->addComponent<TriggerLog>();
    // Switched off before the first step, so the zone has not yet met the lamp when it comes on.
    lamp->setActive(false);
    s.steps(3);
    EXPECT_TRUE(zoneLog->events.empty());

    lamp->setActive(true);
    s.steps(1);
    EXPECT_EQ(zoneLog->events, (std::vector<TriggerEvent>{{"enter", "Lamp", 4}}));
    // The same event as in the zone's list, but step 1 here: the lamp's own log began to count
    // when the lamp was switched on.
    EXPECT_EQ(lampLog->with("Zone"), (std::vector<TriggerEvent>{{"enter", "Zone", 1}}));

    lamp->setActive(false);
    s.steps(2);
    // The zone has counted 6 steps by now, two of them without the lamp, so the new enter falls on
    // its step 7.
    lamp->setActive(true);
    s.steps(1);
    EXPECT_EQ(zoneLog->events, (std::vector<TriggerEvent>{{"enter", "Lamp", 4}, {"enter", "Lamp", 7}}))
        << "no exit while off, a fresh enter when back";
}

TEST(Trigger, ObjectMovedByCodeIntoATriggerGetsEnter) {
    Scene s;
    auto* log = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true)->addComponent<TriggerLog>();
    Object* key = s.box("Key", {10, 0, 0}, {0.2f, 0.2f, 0.2f});
    s.steps(3);
    // One jump of 10 m with no steps on the way: where it lands is what counts.
    key->setPosition({0, 0, 0.5f});
    s.steps(2);
    EXPECT_EQ(log->count("enter", "Key"), 1);
    // Enter in the first step after the move, stay in the second.
    EXPECT_EQ(log->count("stay", "Key"), 1);
}

TEST(Trigger, EveryWayOfMovingAnObjectReachesPhysics) {
    // Physics only looks again at objects that report a change: each way
    // of changing a pose must report, also for a child whose parent moved.
    struct Case {
        const char* name;
        std::function<void(Object& key, Object& holder)> move;
        // Empty for most rows and tested before it is called. It lets a row attach the key some
        // steps ahead, so that the later move reports through a parent that physics has already
        // seen.
        std::function<void(Object& key, Object& holder)> before = {};  // steps ahead of the move
    };
    // The rod stands at x = 10. Scaled by 100 along x, its 0.2 m become 20 m and reach from x = 0
    // to 20; turned by 90 degrees about y, its 40 m lie along x from -10 to 30. Both cross the
    // zone, which ends at x = 1.
    const Case cases[] = {
        {"local position", [](Object& k, Object&) { k.setLocalPosition({0, 0, 0.5f}); }},
        {"world position", [](Object& k, Object&) { k.setPosition({0, 0, 0.5f}); }},
        {"scale", [](Object& k, Object&) { k.setLocalScale({100, 1, 1}); }},
        {"rotation", [](Object& k, Object&) { k.setLocalEulerAngles({0, 90, 0}); }},
        {"parent moved", [](Object& k, Object& h) {
             // Attaching leaves the key at its place in the world; here it is the parent's move
             // that carries it along.
             k.setParent(&h);
             h.setPosition({0, 0, 0.5f});
         }},
        {"parent scaled", [](Object& k, Object& h) {
             k.setParent(&h);
             h.setLocalScale({100, 1, 1});
         }},
        {"parent rotated", [](Object& k, Object& h) {
             k.setParent(&h);
             h.setLocalEulerAngles({0, 90, 0});
         }},
        {"re-parented keeping its local place", [](Object& k, Object& h) {
             // The key's local position is (10, 0, 0). Kept under a parent at x = -10, it lands at
             // x = 0, inside the zone.
             h.setPosition({-10, 0, 0.5f});
             k.setParent(&h, false);
         }},
        {"parent moved steps after taking it", [](Object&, Object& h) { h.setPosition({0, 0, 0.5f}); },
         [](Object& k, Object& h) { k.setParent(&h); }},
        {"grandparent moved", [](Object&, Object& h) { h.setPosition({0, 0, 0.5f}); },
         [](Object& k, Object& h) { k.setParent(k.world().createObject("Middle", &h)); }},
        {"grandparent turned", [](Object&, Object& h) { h.setLocalEulerAngles({0, 90, 0}); },
         [](Object& k, Object& h) { k.setParent(k.world().createObject("Middle", &h)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto* log = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true)->addComponent<TriggerLog>();
        // A thin rod 10 m away along z: moved, turned or stretched along x it crosses the zone.
        Object* key = s.box("Key", {10, 0, 0}, {0.2f, 0.2f, 40});
        Object* holder = s.world.createObject("Holder");
        // At the key's own position, so turning or scaling the holder acts on the rod just as if
        // it were done to the rod itself.
        holder->setPosition({10, 0, 0});
        if (c.before) c.before(*key, *holder);
        // Lets physics take in the starting poses. A pose still unread could otherwise hide a way
        // of moving that does not report.
        s.steps(3);
        // The rod has to start outside, or the enter counted below would prove nothing.
        ASSERT_EQ(log->count("enter", "Key"), 0);
        c.move(*key, *holder);
        s.steps(2);
        EXPECT_EQ(log->count("enter", "Key"), 1);
    }
}

TEST(Trigger, EveryWayOfChangingAColliderReachesPhysics) {
    // Physics only reads colliders that report a change: each field that
    // shapes or places one must report, from code and from scripts.
    struct Case {
        const char* name;
        // Makes "Key", not touching the solid at the origin, and returns what brings it in.
        std::function<std::function<void()>(Scene&)> make;
    };
    // Half a size of 0.1 at x = 10, far outside the solid. It is a trigger itself, as two plain
    // static solids would report nothing to each other.
    auto farBox = [](Scene& s) { return s.box("Key", {10, 0, 0}, {0.2f, 0.2f, 0.2f}, true)->getComponent<BoxCollider>(); };
    // Each change reaches the solid, which ends 1 m from the origin, without moving the object: a
    // size of 20 spans x 0 to 20, and a centre of -10 puts the box on the origin.
    const Case cases[] = {
        {"size", [&](Scene& s) { return [c = farBox(s)] { c->setSize({20, 0.2f, 0.2f}); }; }},
        {"centre", [&](Scene& s) { return [c = farBox(s)] { c->setCenter({-10, 0, 0}); }; }},
        {"script", [&](Scene& s) {
             return [c = farBox(s)] {
                 std::string why;
                 // The value is text, as a script would give it. On failure writeField leaves its
                 // reason in why.
                 EXPECT_TRUE(writeField(*c, "size", "20 0.2 0.2", why)) << why;
             };
         }},
        {"trigger flag", [](Scene& s) {
             // Sits inside the solid from the beginning, but as a solid itself, so no event comes
             // until the flag is set.
             auto* c = s.box("Key", {0.5f, 0, 0}, {0.2f, 0.2f, 0.2f})->getComponent<BoxCollider>();
             return [c] { c->setTrigger(true); };
         }},
        {"sphere radius", [](Scene& s) {
             Object* o = s.world.createObject("Key");
             o->setPosition({10, 0, 0});
             auto* c = o->addComponent<SphereCollider>();
             c->setTrigger(true);
             c->setRadius(0.1f);
             // From x = 10 a radius of 10 just reaches the origin, past the solid's face at 1.
             return [c] { c->setRadius(10); };
         }},
        {"capsule height", [](Scene& s) {
             Object* o = s.world.createObject("Key");
             o->setPosition({0, 10, 0});
             auto* c = o->addComponent<CapsuleCollider>();
             c->setTrigger(true);
             c->setRadius(0.1f);
             c->setHeight(0.2f);
             // Centred at y = 10, a height of 20 brings the lower end down to y = 0, below the
             // solid's top at 1.
             return [c] { c->setHeight(20); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // The solid does the listening here, which also covers events arriving on the side that is
        // not the trigger.
        auto* log = s.box("Wall", {0, 0, 0}, {2, 2, 2})->addComponent<TriggerLog>();
        // Builds the key now and hands back the change for later, so the steps in between see the
        // unchanged collider.
        auto change = c.make(s);
        s.steps(3);
        ASSERT_EQ(log->count("enter", "Key"), 0);
        change();
        s.steps(2);
        EXPECT_EQ(log->count("enter", "Key"), 1);
    }
}

TEST(Trigger, AnObjectMovedAndDestroyedInOneFrameLeavesQuietly) {
    Scene s;
    auto* log = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true)->addComponent<TriggerLog>();
    Object* key = s.box("Key", {10, 0, 0}, {0.2f, 0.2f, 0.2f});
    Object* other = s.box("Other", {10, 0, 3}, {0.2f, 0.2f, 0.2f});
    s.steps(2);
    key->setPosition({0, 0, 0.5f});
    other->setPosition({0, 0, -0.5f});
    // The move and the destruction are both pending when the next step comes; the key must go
    // without entering first.
    s.world.destroy(key);
    s.steps(2);
    EXPECT_EQ(log->count("enter", "Key"), 0);
    // Moved in the same frame as the key, it shows that dropping the key does not lose the other
    // reported moves.
    EXPECT_EQ(log->count("enter", "Other"), 1);
}

TEST(Trigger, HowAPairEndsDecidesWhetherThereIsAnExit) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Object& crate)> leave;
        // Whether both sides get an exit. Of these rows, only the one that leaves by small moves
        // does.
        bool exits;
    };
    const Case cases[] = {
        {"walked out by code", [](Scene& s, Object& c) {
             // 60 steps of 4 cm make 2.4 m, and contact ends after 1.5 m.
             c.addComponent<Mover>()->velocity = {0, 0, 2};
             s.steps(60);
         }, true},
        {"teleported out", [](Scene&, Object& c) { c.setPosition({0, 0, 20}); }, false},
        {"deactivated", [](Scene&, Object& c) { c.setActive(false); }, false},
        {"collider disabled", [](Scene&, Object& c) { c.getComponent<BoxCollider>()->setEnabled(false); }, false},
        {"trigger deactivated", [](Scene& s, Object&) { s.world.findAny("Zone")->setActive(false); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Object* zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        auto* zoneLog = zone->addComponent<TriggerLog>();
        Object* crate = s.box("Crate", {0, 0, 0}, {1, 1, 1});
        auto* crateLog = crate->addComponent<TriggerLog>();
        s.steps(3);
        // The visit must have begun, or a missing exit would say nothing about how it ended.
        ASSERT_EQ(zoneLog->count("enter", "Crate"), 1);
        c.leave(s, *crate);
        // Further steps give a late exit, or a wrong second enter, time to show up.
        s.steps(10);
        EXPECT_EQ(zoneLog->count("exit", "Crate"), c.exits ? 1 : 0);
        EXPECT_EQ(crateLog->count("exit", "Zone"), c.exits ? 1 : 0);
        EXPECT_EQ(zoneLog->count("enter", "Crate"), 1) << "nothing comes back";
    }
}

TEST(Trigger, ChildTriggerOfARigidbodyFollowsItAndReportsOnItsOwnObject) {
    Scene s;
    s.floor();
    Rigidbody* ball = s.crate("Ball", {0, 5, 0}, 0.5f);
    auto* ballLog = ball->object().addComponent<TriggerLog>();
    Object* sensor = s.world.createObject("Sensor", &ball->object());
    // Puts the sensor on the ball's centre, so it stays there as the body falls.
    sensor->setLocalPosition({});
    auto* sense = sensor->addComponent<SphereCollider>();
    // Reaches x = 1.2 while the ball ends at 0.25, and the zone starts at x = 1: the sensor can
    // touch the zone and the ball cannot.
    sense->setRadius(1.2f);
    sense->setTrigger(true);
    auto* sensorLog = sensor->addComponent<TriggerLog>();
    // Beside the fall: only the sensor reaches it, once the ball is low enough.
    Object* zone = s.box("Zone", {1.5f, 1, 0}, {1, 1, 1}, true);
    auto* zoneLog = zone->addComponent<TriggerLog>();
    s.world.run(3);

    ASSERT_EQ(sensorLog->count("enter", "Zone"), 1);
    // At 1 m sideways the 1.2 m sphere has 0.66 m of reach left up and down, so it meets the
    // zone's top at 1.5 from a height of 2.16. Falling there from 5 m takes about 0.76 s, or 38
    // steps.
    EXPECT_GT(sensorLog->with("Zone").front().step, 20) << "entered only after falling";
    EXPECT_EQ(zoneLog->count("enter", "Sensor"), 1);
    EXPECT_EQ(zoneLog->count("enter", "Ball"), 0);
    EXPECT_TRUE(ballLog->with("Zone").empty()) << "the sensor's events stay on the sensor";
    EXPECT_TRUE(sensorLog->with("Ball").empty()) << "no pair with its own body";
    // The sensor has no body of its own; the one found is its parent's.
    EXPECT_EQ(sense->attachedRigidbody(), ball);
}

// Queries ---------------------------------------------------------------------------

TEST(Raycast, MasksTriggersAndDistances) {
    Scene s;
    s.floor();
    Object* wall = s.box("Wall", {0, 2, 5}, {4, 4, 0.5f});
    wall->layer = 3;
    s.box("Zone", {0, 1, 2}, {2, 2, 2}, true);
    Object* player = s.world.createObject("Player");
    player->layer = 8;
    player->setPosition({0, 0, -2});
    auto* cc = player->addComponent<CharacterController>();
    cc->setRadius(0.4f);
    cc->setHeight(2);
    cc->setCenter({0, 1, 0});
    // A body carrying a collider on another layer on a child.
    Rigidbody* crate = s.crate("Crate", {5, 0.5f, 0});
    // Stays in place for the rays, which expect the crate's top at y = 1 and the handle's at 1.75.
    crate->isKinematic = true;
    Object* handle = s.box("Handle", {5, 1.5f, 0}, {0.5f, 0.5f, 0.5f}, false, &crate->object());
    handle->layer = 6;
    Object* plane = s.world.createObject("Plane");
    plane->setPosition({50, 2, 0});
    plane->addComponent<MeshCollider>()->setMesh("plane");
    s.steps(1);

    // One bit per layer: & ~(1u << 3) leaves out layer 3 and keeps the rest.
    const std::uint32_t all = ~0u;
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float maxDistance;
        std::uint32_t mask;
        bool triggers;
        const char* expect;  // nullptr: nothing
        float distance;
        Vec3 normal;
    };
    // Distances run from the origin to the first face: the wall's is at 5 - 0.25 = 4.75, so from z
    // = -1 it is 5.75 away, and 5 m are too short. From z = -5 the player's capsule, centred at -2
    // with radius 0.4, starts after 2.6. The plane answers from above only, and a ray that starts
    // inside a box does not hit that box.
    const Case cases[] = {
        {"solid behind a trigger", {0, 1, -1}, {0, 0, 1}, 20, all, false, "Wall", 5.75f, {0, 0, -1}},
        {"trigger on request", {0, 1, -1}, {0, 0, 1}, 20, all, true, "Zone", 2, {0, 0, -1}},
        {"direction need not be unit", {0, 1, -1}, {0, 0, 7}, 20, all, false, "Wall", 5.75f, {0, 0, -1}},
        {"wall's layer masked out", {0, 1, -1}, {0, 0, 1}, 20, all & ~(1u << 3), false, nullptr, 0, {}},
        {"too short", {0, 1, -1}, {0, 0, 1}, 5, all, false, nullptr, 0, {}},
        {"the player's capsule", {0, 1, -5}, {0, 0, 1}, 20, all, false, "Player", 2.6f, {0, 0, -1}},
        {"the player masked out", {0, 1, -5}, {0, 0, 1}, 20, all & ~(1u << 8), false, "Wall", 9.75f, {0, 0, -1}},
        {"straight down to the floor", {0, 3, 0}, {0, -1, 0}, 20, all, false, "Floor", 3, {0, 1, 0}},
        {"child collider of a body", {5, 5, 0}, {0, -1, 0}, 20, all, false, "Handle", 3.25f, {0, 1, 0}},
        {"child masked, the body's own box", {5, 5, 0}, {0, -1, 0}, 20, all & ~(1u << 6), false, "Crate", 4, {0, 1, 0}},
        {"mesh plane from above", {50, 5, 0}, {0, -1, 0}, 20, all, false, "Plane", 3, {0, 1, 0}},
        {"mesh plane from below", {50, 1, 0}, {0, 1, 0}, 5, all, false, nullptr, 0, {}},
        {"starting inside a box", {0, 2, 5}, {0, 1, 0}, 20, all, false, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = s.physics.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        if (!c.expect) {
            // The name is read only when the check fails, and then there is a hit to read it from.
            EXPECT_FALSE(hit) << "hit " << hit->object->name;
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name, c.expect);
        EXPECT_EQ(hit->collider->object().name, c.expect);
        EXPECT_NEAR(hit->distance, c.distance, 0.01f);
        // A direction may have any length, so distances are laid out along its unit vector.
        Vec3 unit = c.direction * (1 / c.direction.length());
        EXPECT_NEAR(distance(hit->point, c.origin + unit * c.distance), 0, 0.01f);
        // A dot product of 1 between unit vectors means that they point the same way.
        EXPECT_NEAR(dot(hit->normal, c.normal), 1, 1e-3f);
    }
    auto handleHit = s.physics.raycast({5, 5, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(handleHit);
    // The collider hit is the handle's, on a child object, but the body reported is the crate it
    // belongs to.
    EXPECT_EQ(handleHit->rigidbody, crate);
    EXPECT_EQ(s.physics.raycast({0, 3, 0}, {0, -1, 0}, 20)->rigidbody, nullptr);
    EXPECT_FALSE(s.physics.raycast({0, 1, 0}, {0, 0, 0}, 20)) << "a zero direction meets nothing";
}

TEST(Raycast, FindsTheNearestOfARowWhateverOrderTheBoxesWereMadeIn) {
    // Boxes made far-first and near-first, turned ones whose bounds reach
    // past their faces, and two that overlap: from either end and slanted,
    // the nearest face is the one hit.
    Scene s;
    // Neither rising nor falling, so an answer taken from creation order would be the wrong box in
    // some rows.
    const float xs[] = {9, 1, 7, 3, 5, 2, 8, 4, 6};
    for (float x : xs) {
        Object* o = s.box("Box" + std::to_string(static_cast<int>(x)), {x, 1, 0}, {0.5f, 0.5f, 0.5f});
        // Boxes 3, 6 and 9. Turned, an edge points along the row and reaches 0.35 from the centre
        // instead of 0.25.
        if (static_cast<int>(x) % 3 == 0) o->setEulerAngles({0, 45, 0});
    }
    // Covers x 4.15 to 4.65: it overlaps Box4, which ends at 4.25, and stops short of Box5, which
    // starts at 4.75.
    s.box("Overlap", {4.4f, 1, 0}, {0.5f, 0.5f, 0.5f});
    s.steps(1);
    const float diagonal = 0.25f * std::sqrt(2.0f);
    struct Case {
        const char* name;
        Vec3 origin, direction;
        const char* expect;
        float distance;
    };
    // From x = 4.9 the ray starts within Box5, so that box does not count and the next face is
    // Overlap's at 4.65. The slanted ray falls 2 m for each metre along: it reaches the tops at y
    // = 1.25 after 0.875 m in x, above Box1, having travelled 0.875 * sqrt(5) = 1.96 m.
    const Case cases[] = {
        {"from the near end", {0, 1, 0}, {1, 0, 0}, "Box1", 0.75f},
        {"from the far end", {10, 1, 0}, {-1, 0, 0}, "Box9", 1 - diagonal},
        {"onto a turned box's edge", {2.5f, 1, 0}, {1, 0, 0}, "Box3", 0.5f - diagonal},
        {"the overlapping pair from the left", {3.5f, 1, 0}, {1, 0, 0}, "Box4", 0.25f},
        {"the overlapping pair from the right", {5.5f, 1, 0}, {-1, 0, 0}, "Box5", 0.25f},
        {"the overlapping pair from inside the fifth", {4.9f, 1, 0}, {-1, 0, 0}, "Overlap", 0.25f},
        {"slanted down onto the row", {0, 3, 0}, {1, -2, 0}, "Box1", 0.875f * std::sqrt(5.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = s.physics.raycast(c.origin, c.direction, 20);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name, c.expect);
        EXPECT_NEAR(hit->distance, c.distance, 0.01f);
    }
}

TEST(Raycast, LinecastEndsAtItsEndPoint) {
    Scene s;
    s.box("Wall", {0, 1, 5}, {4, 2, 0.5f});
    s.box("Zone", {0, 1, 2}, {1, 1, 1}, true);
    s.steps(1);
    // The line stops 0.25 m before the wall's face at 4.75, and the zone in between is a trigger,
    // which is passed over unless asked for.
    EXPECT_FALSE(s.physics.linecast({0, 1, 0}, {0, 1, 4.5f}));
    auto zone = s.physics.linecast({0, 1, 0}, {0, 1, 4.5f}, ~0u, true);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->object->name, "Zone");
    auto wall = s.physics.linecast({0, 1, 0}, {0, 1, 10});
    ASSERT_TRUE(wall);
    EXPECT_NEAR(wall->distance, 4.75f, 0.01f);
}

TEST(Raycast, SeesMovesAfterTheNextStepAndNewCollidersAtOnce) {
    Scene s;
    Object* door = s.box("Door", {0, 1, 5}, {2, 2, 0.2f});
    s.steps(1);
    // No step follows before the next ray, so the query must still answer from the old pose: the
    // face at 5 - 0.1 = 4.9.
    door->setPosition({0, 1, 3});
    auto hit = s.physics.raycast({0, 1, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.9f, 0.01f) << "where the last step left it";
    s.steps(1);
    hit = s.physics.raycast({0, 1, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.9f, 0.01f);
    // No step follows here either, yet the new box has to be hit.
    s.box("Late", {0, 1, 1}, {1, 1, 1});
    hit = s.physics.raycast({0, 1, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Late") << "a collider added this frame counts at once";
}

TEST(Raycast, ScreenPointsMapThroughTheCamera) {
    Scene s;
    Object* eye = s.world.createObject("Eye");
    eye->setPosition({1, 2, 3});
    auto* cam = eye->addComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.1f;
    // Half the view's height at a distance of 1, for half of the 60 degree angle.
    const float t = std::tan(30 * 3.14159265f / 180);
    struct Case {
        const char* name;
        float yaw, px, py;
        // Worked out at depth 1 in front of the camera. Screen y grows upwards from the bottom
        // edge, and the width is 800 / 600 times the height, so the left edge lies at -t * 4 / 3.
        Vec3 direction;  // before normalising
    };
    const Case cases[] = {
        {"centre", 0, 400, 300, {0, 0, 1}},
        {"top edge", 0, 400, 600, {0, t, 1}},
        {"bottom-left corner", 0, 0, 0, {-t * 800 / 600, -t, 1}},
        {"centre, turned right", 90, 400, 300, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eye->setEulerAngles({0, c.yaw, 0});
        // Asked again after the camera has turned, so the ray has to follow the object's present
        // rotation.
        Ray ray = screenPointToRay(*cam, c.px, c.py, 800, 600);
        Vec3 want = c.direction * (1 / c.direction.length());
        EXPECT_NEAR(dot(ray.direction, want), 1, 1e-5f);
        EXPECT_NEAR(ray.direction.length(), 1, 1e-5f);
        Vec3 forward = eye->forward();
        // The part of the offset that lies along the view axis. For a corner ray the start is
        // further than 0.1 from the eye, but its depth is the same.
        EXPECT_NEAR(dot(ray.origin - eye->position(), forward), 0.1f, 1e-4f) << "starts on the near plane";
    }
}

TEST(Raycast, WorldPointsMapBackToTheScreenPointsTheirRaysCameFrom) {
    Scene s;
    Object* eye = s.world.createObject("Eye");
    eye->setPosition({1, 2, 3});
    // Turned about two axes, so a mix-up in the order of rotations would break the round trip.
    eye->setEulerAngles({10, 35, 0});
    auto* cam = eye->addComponent<Camera>();
    for (auto [px, py] : {std::pair{400.f, 300.f}, {20.f, 580.f}, {790.f, 5.f}}) {
        Ray ray = screenPointToRay(*cam, px, py, 800, 600);
        // 12 m along the ray. Viewport coordinates are fractions of the screen: pixel 20 of 800
        // comes back as 0.025.
        Vec3 v = worldToViewportPoint(*cam, ray.point(12), 800, 600);
        EXPECT_NEAR(v.x, px / 800, 1e-4f);
        EXPECT_NEAR(v.y, py / 600, 1e-4f);
        // Depth is less than the 12 m along the ray wherever the ray leaves the middle of the
        // view, hence the loose bound.
        EXPECT_GT(v.z, 8.0f) << "depth along the view axis";
    }
    Vec3 behind = worldToViewportPoint(*cam, eye->position() - eye->forward() * 5, 800, 600);
    EXPECT_LT(behind.z, 0) << "a point behind the camera has negative depth";
}

// Rigid bodies ------------------------------------------------------------------------

TEST(Rigidbody, FallsOntoTheFloorAndComesToRest) {
    Scene s;
    s.floor();
    Rigidbody* crate = s.crate("Crate", {0, 3, 0});
    s.world.run(3);
    Vec3 p = crate->object().position();
    // Half the edge of the 1 m cube above the floor.
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0, 0.01f);
    EXPECT_LT(crate->velocity().length(), 0.05f);
    // Coming to rest and falling asleep are checked apart: the body is slow after 3 s and is given
    // 3 s more to go to sleep.
    s.world.run(3);
    EXPECT_TRUE(crate->isSleeping());
    EXPECT_NEAR(crate->object().position().y, 0.5f, 0.02f);
}

TEST(Rigidbody, ForceAtAPositionPushesAndTurnsForOneStepOnly) {
    struct Case {
        const char* name;
        Vec3 at;          // relative to the centre of mass
        float spinZSign;  // sign of the resulting spin about z, 0 for none
    };
    // The turning effect is the offset crossed with the force. For (0, 1, 0) and (10, 0, 0) this
    // gives (0, 0, -10), so a push above the centre spins towards negative z, and one below it the
    // other way.
    const Case cases[] = {
        {"through the centre", {0, 0, 0}, 0},
        {"above the centre", {0, 1, 0}, -1},
        {"below the centre", {0, -1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        Rigidbody* body = s.crate("Puck", {0, 5, 0});
        body->useGravity = false;
        body->mass = 2;
        // Gravity and the angular drag are off, so nothing but the force changes the motion and
        // the later comparisons can be tight.
        body->angularDrag = 0;
        // The point is given in world space, so the body's position is added to the offset.
        body->addForceAtPosition({10, 0, 0}, Vec3{0, 5, 0} + c.at);
        s.steps(1);
        Vec3 v = body->velocity();
        // 10 / 2 * 0.02 = 0.1 m/s. A push off the centre must give the same speed as one through
        // it.
        EXPECT_NEAR(v.x, 10 / 2.0f * kStep, 1e-5f) << "a = F / m for one step";
        EXPECT_NEAR(v.y, 0, 1e-6f);
        Vec3 w = body->angularVelocity();
        if (c.spinZSign == 0)
            EXPECT_NEAR(w.length(), 0, 1e-6f);
        else
            EXPECT_GT(w.z * c.spinZSign, 0.1f);
        EXPECT_NEAR(w.x, 0, 1e-6f);
        s.steps(3);
        EXPECT_NEAR(body->velocity().x, v.x, 1e-5f) << "the force lasted one step";
        EXPECT_NEAR(body->angularVelocity().z, w.z, 1e-5f);
    }
}

TEST(Rigidbody, AddedAtRunTimeTakesTheObjectsCollidersAlong) {
    Scene s;
    s.floor();
    Object* crate = s.box("Crate", {0, 3, 0}, {1, 1, 1});
    // Half a second as a plain collider, so the body is added to something physics already knows
    // as static.
    s.world.run(0.5);
    EXPECT_FLOAT_EQ(crate->position().y, 3) << "a static collider stays put";
    crate->addComponent<Rigidbody>();
    s.world.run(2.5);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.02f);
    auto hit = s.physics.raycast({0, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, crate);
    // The top of the cube at rest. A collider left behind at its old place would be met at 3.5.
    EXPECT_NEAR(hit->point.y, 1, 0.02f) << "its collider moved with it";
}

// Removing an object reorders the world's objects: the bodies still falling
// must keep their places in the step's islands and bounds.
TEST(Rigidbody, BodiesLandWhileObjectsComeAndGoAroundThem) {
    Scene s;
    s.floor();
    Object* post = s.box("Post", {10, 0.5f, 10}, {1, 1, 1});
    Rigidbody* a = s.crate("A", {0, 3, 0});
    Rigidbody* b = s.crate("B", {3, 5, 0});
    Rigidbody* c = s.crate("C", {6, 4, 0});
    // All three are still in the air: even A, with the shortest way of 2.5 m, needs about 0.7 s.
    s.world.run(0.3);
    s.world.destroy(post);
    s.box("Shelf", {-10, 0.5f, -10}, {1, 1, 1});
    s.world.run(0.3);
    // A goes in mid-fall, 0.6 s in. From here on its pointer must not be used, and the loop below
    // leaves it out.
    s.world.destroy(&a->object());
    Rigidbody* d = s.crate("D", {-3, 2, 0});
    s.world.run(4);
    // The survivors and the newcomer must land and fall asleep alike, whatever was removed before
    // or after them.
    for (Rigidbody* r : {b, c, d}) {
        EXPECT_NEAR(r->object().position().y, 0.5f, 0.02f) << r->object().name;
        EXPECT_TRUE(r->isSleeping()) << r->object().name;
    }
}

TEST(Rigidbody, KinematicIsSwitchableAndPushesDynamicBodies) {
    Scene s;
    s.floor();
    Rigidbody* shelf = s.crate("Shelf", {0, 3, 0});
    shelf->isKinematic = true;
    s.world.run(1);
    EXPECT_FLOAT_EQ(shelf->object().position().y, 3) << "kinematic: no gravity";
    // Flipping the field is enough: the body starts to fall without being created again.
    shelf->isKinematic = false;
    s.world.run(2);
    EXPECT_NEAR(shelf->object().position().y, 0.5f, 0.02f);

    Rigidbody* box = s.crate("Box", {3, 0.5f, 0});
    Rigidbody* paddle = s.crate("Paddle", {1.5f, 0.5f, 0});
    paddle->isKinematic = true;
    // Moved by code, not by a force. Its front face starts at x = 2, half a metre from the box,
    // and ends at 3.5 with the box pushed before it.
    paddle->object().addComponent<Mover>()->velocity = {1, 0, 0};
    s.world.run(1.5);
    EXPECT_GT(box->object().position().x, 3.4f) << "pushed along by the moving kinematic body";
    // The full 1.5 m of travel at 1 m/s, whatever stood in the way.
    EXPECT_NEAR(paddle->object().position().x, 3, 0.05f) << "and not pushed back";
}

TEST(Rigidbody, AKinematicBodysVelocityIsHowItMovedLastStep) {
    Scene s;
    Rigidbody* paddle = s.crate("Paddle", {0, 5, 0});
    paddle->isKinematic = true;
    auto* mover = paddle->object().addComponent<Mover>();
    struct Leg {
        Vec3 velocity;
        int steps;
    };
    // Standing still across several steps, then off again.
    for (const Leg& leg : {Leg{{1, 0, 0}, 10}, Leg{{}, 1}, Leg{{}, 10}, Leg{{0, 0, -2}, 3}, Leg{{}, 2}}) {
        mover->velocity = leg.velocity;
        s.steps(leg.steps);
        EXPECT_NEAR(distance(paddle->velocity(), leg.velocity), 0, 1e-3f) << "after " << leg.steps << " steps";
    }
}

TEST(Rigidbody, PositionSetByCodeTeleportsTheBody) {
    Scene s;
    Rigidbody* ball = s.crate("Ball", {0, 50, 0});
    s.world.run(1);
    float falling = ball->velocity().y;
    // Makes sure there is a real fall speed, so that keeping it and losing it look different
    // below.
    ASSERT_LT(falling, -5);
    ball->object().setPosition({10, 20, 0});
    s.steps(1);
    Vec3 p = ball->object().position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    // One step of falling from the new place: gravity adds to the speed first and the new speed
    // moves the body. At about -9.8 m/s that is some 0.2 m below 20.
    EXPECT_NEAR(p.y, 20 + (falling - 9.81f * kStep) * kStep, 0.01f) << "goes on from there, velocity kept";
}

TEST(Rigidbody, SameInputsGiveTheSameResults) {
    // Builds everything anew, so the two runs have nothing in common but the inputs.
    auto simulate = [] {
        Scene s;
        s.floor();
        std::vector<Rigidbody*> pile;
        for (int i = 0; i < 12; ++i)
            pile.push_back(s.crate("Box" + std::to_string(i), {0.13f * static_cast<float>(i % 3), 1 + 1.1f * i, 0.07f * i}));
        // Box 3 starts at (0, 4.3, 0.21), so the force misses its centre and sets it spinning,
        // which makes the pile's collapse more sensitive to small differences.
        pile[3]->addForceAtPosition({30, 0, 5}, {0, 4.4f, 0});
        s.world.run(4);
        std::vector<float> out;
        for (Rigidbody* r : pile) {
            Vec3 p = r->object().position();
            Quat q = r->object().rotation();
            // Seven numbers for each body: its position and its rotation.
            out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return out;
    };
    // Exact equality, without a tolerance: a contact handled in another order could already change
    // the last digits.
    EXPECT_EQ(simulate(), simulate());
}

// Joints ----------------------------------------------------------------------------

TEST(HingeJoint, HoldsItsBodyUntilReleased) {
    struct Case {
        const char* name;
        // Ends the hold. One of the ways destroys the joint, so it must not be touched after this
        // has been called.
        std::function<void(Scene&, HingeJoint&)> release;
    };
    const Case cases[] = {
        {"destroying the joint's object", [](Scene& s, HingeJoint& j) { s.world.destroy(&j.object()); }},
        {"disabling the joint", [](Scene&, HingeJoint& j) { j.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.floor();
        Rigidbody* lamp = s.crate("Lamp", {0, 3, 0}, 0.5f);
        // The joint sits on a child without a body of its own and takes hold of the parent's. With
        // no connected body it hangs from a fixed point in the world.
        Object* hook = s.world.createObject("Hook", &lamp->object());
        // World position, half a metre above the lamp's centre. This is the pivot, and the 0.5
        // checked in the loop is the length of the pendulum.
        hook->setPosition({0, 3.5f, 0});
        auto* joint = hook->addComponent<HingeJoint>();
        joint->axis = {1, 0, 0};
        lamp->setVelocity({0, 0, 1.5f});  // swings about x
        // Starts above any height the lamp can have, so the first step replaces it.
        float lowest = 10, maxTurn = 0;
        for (int i = 0; i < 60; ++i) {
            s.steps(1);
            lowest = std::min(lowest, lamp->object().position().y);
            maxTurn = std::max(maxTurn, std::fabs(joint->angle()));
            // Checked in each step, as a joint that gives way for a moment and recovers would pass
            // a check at the end.
            EXPECT_NEAR(distance(lamp->worldCenterOfMass(), {0, 3.5f, 0}), 0.5f, 0.02f) << "step " << i;
        }
        // The lamp starts at the lowest point of its arc, y = 3. Anything clearly below that would
        // mean the joint stretches.
        EXPECT_GT(lowest, 2.95f);
        EXPECT_GT(maxTurn, 20) << "it swings";
        EXPECT_EQ(joint->body(), lamp);

        c.release(s, *joint);
        s.world.run(1.5);
        // Half the edge of the 0.5 m lamp.
        EXPECT_NEAR(lamp->object().position().y, 0.25f, 0.05f) << "fell to the floor";
    }
}

TEST(HingeJoint, HangsADoorOnAConnectedBodyAndFollowsIt) {
    Scene s;
    Rigidbody* frame = s.crate("Frame", {0, 2, 0}, 0.2f);
    frame->isKinematic = true;
    Rigidbody* door = s.crate("Door", {0.6f, 2, 0}, 1);
    // Thin and tall, 1 m wide: with its centre at x = 0.6 its left edge lies at 0.1, right on the
    // frame's side.
    door->object().getComponent<BoxCollider>()->setSize({1, 2, 0.1f});
    door->useGravity = false;
    auto* hinge = door->object().addComponent<HingeJoint>();
    // In the door's own space.
    hinge->anchor = {-0.5f, 0, 0};  // the door's left edge
    hinge->axis = {0, 1, 0};
    // A Ref is made of the owning object's slot and the component, here for the frame's body.
    hinge->connectedBody = Ref<Rigidbody>(frame->object().slot(), frame);
    // Pure spin, no linear speed. The hinge has to turn it into a swing about the edge, which the
    // half-metre distance below confirms.
    door->setAngularVelocity({0, 2, 0});
    s.world.run(1);
    EXPECT_NEAR(distance(door->worldCenterOfMass(), {0.1f, 2, 0}), 0.5f, 0.02f) << "turning about its edge";
    EXPECT_GT(std::fabs(hinge->angle()), 15);

    frame->object().addComponent<Mover>()->velocity = {1, 0, 0};
    s.world.run(1);
    // The pivot as it moves with the frame, whose half width is 0.1.
    Vec3 edge = frame->object().position() + Vec3{0.1f, 0, 0};
    EXPECT_NEAR(frame->object().position().x, 1, 0.05f);
    EXPECT_NEAR(distance(door->worldCenterOfMass(), edge), 0.5f, 0.03f) << "carried along by the frame";
}

// Ignoring pairs ----------------------------------------------------------------------

TEST(Physics, IgnoredPairsPassThroughUntilSwitchedBack) {
    Scene s;
    Object* floor = s.floor();
    Rigidbody* crate = s.crate("Crate", {0, 2, 0});
    auto& crateBox = *crate->object().getComponent<BoxCollider>();
    auto& floorBox = *floor->getComponent<BoxCollider>();
    s.world.run(2);
    ASSERT_NEAR(crate->object().position().y, 0.5f, 0.02f);

    s.physics.ignoreCollision(crateBox, floorBox);
    // Asked the other way round on purpose: ignoring a pair does not depend on the order of the
    // two.
    EXPECT_TRUE(s.physics.collisionIgnored(floorBox, crateBox));
    s.world.run(1);
    // The crate had come to rest on the floor. It has to start falling although nothing touched or
    // moved it.
    EXPECT_LT(crate->object().position().y, -1) << "falls through the floor";

    s.physics.ignoreCollision(crateBox, floorBox, false);
    // Brought back above the floor with its fall speed cleared, since by now it is far below and
    // moving fast.
    crate->object().setPosition({0, 2, 0});
    crate->setVelocity({});
    s.world.run(2);
    EXPECT_NEAR(crate->object().position().y, 0.5f, 0.02f);
}

TEST(Physics, IgnoringSilencesATriggerPairAndRestoringFindsItAgain) {
    Scene s;
    Object* zone = s.box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone->addComponent<TriggerLog>();
    Object* crate = s.box("Crate", {0, 0, 0}, {1, 1, 1});
    auto& a = *zone->getComponent<BoxCollider>();
    auto& b = *crate->getComponent<BoxCollider>();
    // Set before the first step, so the overlap is there from the start and must still give no
    // event.
    s.physics.ignoreCollision(a, b);
    s.steps(3);
    EXPECT_TRUE(log->events.empty());
    s.physics.ignoreCollision(a, b, false);
    s.steps(1);
    EXPECT_EQ(log->count("enter", "Crate"), 1) << "neither moved, yet the pair is found again";
}

// Scene files -------------------------------------------------------------------------

TEST(Physics, SceneFilesSetEveryField) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("vexmor-physics-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary: it is closed at the end of the statement, so the text is on disk
    // before the scene is loaded.
    std::ofstream(dir / "scenes.json") << R"({ "scenes": ["Physics"] })";
    std::ofstream(dir / "Physics.json") << R"({ "objects": [
      { "name": "Floor", "position": [0, -0.5, 0], "components": [{ "type": "BoxCollider", "size": [20, 1, 20] }] },
      { "name": "Crate", "position": [0, 2, 0], "components": [
        { "type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0], "isTrigger": false },
        { "type": "Rigidbody", "mass": 3, "drag": 0.5, "angularDrag": 0.2, "useGravity": true,
          "isKinematic": false, "freezeRotation": true } ] },
      { "name": "Zone", "position": [5, 0, 0], "components": [{ "type": "SphereCollider", "isTrigger": true, "radius": 2 }] },
      { "name": "Pillar", "position": [-5, 0, 0], "components": [{ "type": "CapsuleCollider", "radius": 0.3, "height": 3 }] },
      { "name": "Stairs", "position": [0, 0, -6], "components": [{ "type": "MeshCollider", "mesh": "stairs" }] },
      { "name": "Player", "position": [0, 0, 5], "components": [{ "type": "CharacterController", "radius": 0.4,
        "height": 1.8, "center": [0, 0.9, 0], "stepOffset": 0.25, "slopeLimit": 50, "skinWidth": 0.02 }] },
      { "name": "Lamp", "position": [3, 3, 3], "components": [{ "type": "BoxCollider" }, { "type": "Rigidbody" }],
        "children": [{ "name": "Hook", "components": [{ "type": "HingeJoint", "connectedBody": "Crate",
          "anchor": [0, 0.5, 0], "axis": [0, 0, 1], "useLimits": true, "minAngle": -30, "maxAngle": 45 }] }] }
    ] })";
    Scene s;
    s.world.setScenesDirectory(dir);
    s.world.loadSceneNow("Physics");
    // The scene has been read by now. Removing the files here, ahead of the checks, leaves nothing
    // behind when one of those fails.
    fs::remove_all(dir);

    struct Case {
        const char* path;
        const char* type;
        const char* field;
        const char* value;
    };
    // Values as text, the way readField gives them: numbers in short form, vectors with spaces in
    // between, and a reference to a body as the name of its object.
    const Case cases[] = {
        {"Floor", "BoxCollider", "size", "20 1 20"},
        {"Crate", "BoxCollider", "center", "0 1 0"},
        {"Crate", "Rigidbody", "mass", "3"},
        {"Crate", "Rigidbody", "drag", "0.5"},
        {"Crate", "Rigidbody", "angularDrag", "0.2"},
        {"Crate", "Rigidbody", "freezeRotation", "true"},
        {"Zone", "SphereCollider", "isTrigger", "true"},
        {"Zone", "SphereCollider", "radius", "2"},
        {"Pillar", "CapsuleCollider", "height", "3"},
        {"Stairs", "MeshCollider", "mesh", "stairs"},
        {"Player", "CharacterController", "stepOffset", "0.25"},
        {"Player", "CharacterController", "slopeLimit", "50"},
        {"Player", "CharacterController", "skinWidth", "0.02"},
        {"Lamp/Hook", "HingeJoint", "connectedBody", "Crate"},
        {"Lamp/Hook", "HingeJoint", "maxAngle", "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.field);
        Behaviour* b = s.world.findAny(c.path)->getComponent(c.type);
        ASSERT_NE(b, nullptr);
        // A field that cannot be read turns into "?", which matches no expected value and fails
        // the row with its name instead of ending the test.
        EXPECT_EQ(readField(*b, c.field).value_or("?"), c.value);
    }
    // Fields set after the components were added still shape what is built.
    s.world.findAny("Lamp/Hook")->setActive(false);
    // With Hook off the hinge no longer ties Crate to Lamp, so the crate can drop straight down.
    s.world.run(2);
    // The collider's centre is 1 m above the object and its half height is 1 m, so the object's
    // own position ends at floor level.
    EXPECT_NEAR(s.world.findAny("Crate")->position().y, 0, 0.02f) << "the 2 m box sits on its base";
    auto hit = s.physics.raycast({-5, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(hit);
    // The capsule is centred on the object at y = 0, so half of its height is above it.
    EXPECT_NEAR(hit->point.y, 1.5f, 0.01f) << "the 3 m pillar's top";
}

// A flight's steps are triangles with nothing behind them: a body that got a
// step's depth through a tread fell into the flight and on to the floor under
// it (a pair of cutters dropped on the cellar stairs was lost for good).
TEST(Rigidbody, ABodyDroppedOnAFlightOfStairsLandsOnItsSteps) {
    // Thin and thick items, short and long falls, low and high steps. After 3 m the item moves at
    // about 7.7 m/s, or 15 cm a step, more than three times the thin one's 4.5 cm, so it could be
    // past a tread between two steps.
    for (float thickness : {0.045f, 0.2f})
        for (float height : {0.1f, 1.0f, 3.0f})
            for (float z : {-2.0f, 0.0f, 1.0f}) {
                Scene s;
                s.floor();
                Object* flight = s.world.createObject("Stairs");
                // Centred at half its height of 4.5 m, so the flight stands on the floor, and with
                // 6 m of length it covers z from -3 to 3.
                flight->setPosition({0, 2.25f, 0});
                flight->setLocalScale({2.7f, 4.5f, 6});  // as the cellar's
                flight->addComponent<MeshCollider>()->setMesh("stairs:16");
                // Finds the height of the tread under this z by looking straight down from above
                // the flight, so the test need not know where the steps lie.
                auto tread = s.physics.linecast({0, 6, z}, {0, -1, z});
                // Without a tread there is no height to drop from, and the lines below read it.
                ASSERT_TRUE(tread);
                Object* item = s.box("Item", {0, tread->point.y + height, z}, {0.33f, thickness, 0.12f});
                item->addComponent<Rigidbody>()->mass = 0.5f;
                s.world.run(3);
                // Half a metre of room lets the item tip or slide off its tread a little. One that
                // went through would come to lie near the floor, far below that.
                EXPECT_GT(item->position().y, tread->point.y - 0.5f)
                    << thickness << " m thick, from " << height << " m over z " << z;
            }
}
