/*
 * Checks how a CharacterController moves through static and loose geometry: steps, slopes, walls,
 * ceilings, triggers, teleports and changes of the floor under it. A Scene holds a floor and a
 * player whose Walker calls move once per fixed step with a horizontal speed and a growing fall
 * speed. Tests add boxes or a mesh, set the walker's velocity, run the world for some simulated
 * seconds, and compare the feet position, the grounded state and the recorded hits with distances
 * worked out from the geometry. The expected numbers rest on the capsule's 0.4 m radius and 1.8 m
 * height set in the Scene constructor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Has to equal the world's fixed step, since Walker turns speeds into distances with it.
constexpr float kStep = 0.02f;
constexpr float kPi = 3.14159265f;

// Walks like the game's player: a steady horizontal speed and gravity that
// builds up while airborne.
class Walker : public Behaviour {
public:
    // In metres a second. Only x and z are used; the vertical part comes from fallSpeed.
    Vec3 velocity;
    // Signed, so falling is negative.
    float fallSpeed = 0;
    // Latches: once a move has ended off the ground it stays true for the rest of the test.
    bool wasAirborne = false;
    std::vector<ControllerHit> hits;
    const char* typeName() const override { return "Walker"; }
    void fixedUpdate() override {
        auto* cc = object().getComponent<CharacterController>();
        // isGrounded still describes the previous step's move here. Falling back to -1 rather than
        // 0 keeps a downward push of about 2.4 cm a step, so the next move meets the ground again;
        // without the reset the fall speed would go on building up while standing.
        if (cc->isGrounded() && fallSpeed < 0) fallSpeed = -1;
        fallSpeed -= 9.81f * kStep;
        // move takes a distance for this step, not a speed.
        cc->move({velocity.x * kStep, fallSpeed * kStep, velocity.z * kStep});
        wasAirborne = wasAirborne || !cc->isGrounded();
    }
    // Collects over the whole run and repeats a collider for as long as the walker leans on it.
    void onControllerColliderHit(const ControllerHit& hit) override { hits.push_back(hit); }
};

class TriggerCount : public Behaviour {
public:
    std::vector<std::string> enters, exits;
    const char* typeName() const override { return "TriggerCount"; }
    void onTriggerEnter(Collider& o) override { enters.push_back(o.object().name); }
    void onTriggerExit(Collider& o) override { exits.push_back(o.object().name); }
};

struct Scene {
    Runtime rt{SettingsStore::inMemory()};
    World& world = rt.world();
    PhysicsWorld& physics = *PhysicsWorld::of(world);
    Object* player = nullptr;
    CharacterController* cc = nullptr;
    Walker* walker = nullptr;

    // The position is the box's centre and the size its full extents. No Rigidbody is added, so
    // gravity leaves the box alone.
    Object* box(const std::string& name, Vec3 position, Vec3 size, Quat rotation = {}) {
        Object* o = world.createObject(name);
        o->setPosition(position);
        o->setRotation(rotation);
        o->addComponent<BoxCollider>()->setSize(size);
        return o;
    }
    // Floor top at y = 0; the player's feet at its object's position.
    explicit Scene(Vec3 start = {0, 0, -2}) {
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        player = world.createObject("Player");
        player->setPosition(start);
        cc = player->addComponent<CharacterController>();
        cc->setRadius(0.4f);
        cc->setHeight(1.8f);
        // Half of the 1.8 m height, which puts the capsule's lowest point exactly at the object's
        // position. That is what lets feet() return the position.
        cc->setCenter({0, 0.9f, 0});
        cc->stepOffset = 0.3f;
        cc->slopeLimit = 45;
        walker = player->addComponent<Walker>();
    }
    Vec3 feet() const { return player->position(); }
};

// A ramp rising towards +z from the floor at z = 0.
Object* ramp(Scene& s, float degrees) {
    const float half = 5, thick = 0.1f, a = degrees * kPi / 180;
    // Places the box so that the lower edge of its top face lies at the origin: this is that edge,
    // turned by the slope and negated. At 35 degrees the centre is at about y = 2.79, z = 4.15,
    // and the surface follows y = z * tan(35).
    Vec3 centre{0, half * std::sin(a) - thick * std::cos(a), thick * std::sin(a) + half * std::cos(a)};
    return s.box("Ramp", centre, {4, 2 * thick, 2 * half}, Quat::angleAxis(-degrees, {1, 0, 0}));
}

}  // namespace

TEST(CharacterController, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float height;
        bool climbs;
    };
    // 0.28 and 0.4 sit on either side of the 0.3 step offset.
    for (Case c : {Case{0.1f, true}, Case{0.28f, true}, Case{0.4f, false}, Case{0.7f, false}}) {
        SCOPED_TRACE(c.height);
        Scene s;
        s.box("Step", {0, c.height / 2, 2}, {4, c.height, 4});  // its front at z = 0
        // 2 m/s for 2.5 s covers 5 m, from z = -2 to z = 3 when nothing stops it, which is still
        // on top of the 4 m deep step.
        s.walker->velocity = {0, 0, 2};
        s.world.run(2.5);
        if (c.climbs) {
            EXPECT_NEAR(s.feet().y, c.height, 0.03f);
            EXPECT_GT(s.feet().z, 2);
        } else {
            EXPECT_NEAR(s.feet().y, 0, 0.03f);
            // The capsule's centre halts one radius before the riser at z = 0.
            EXPECT_NEAR(s.feet().z, -0.4f, 0.05f) << "stopped by the riser";
        }
        EXPECT_TRUE(s.cc->isGrounded());
    }
}

TEST(CharacterController, WalksUpGentleSlopesOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    // Two slopes below the 45 degree limit and two above it.
    for (Case c : {Case{15, true}, Case{35, true}, Case{55, false}, Case{70, false}}) {
        SCOPED_TRACE(c.degrees);
        Scene s;
        ramp(s, c.degrees);
        s.walker->velocity = {0, 0, 2};
        s.world.run(3);
        if (c.climbs) {
            float along = s.feet().z;
            EXPECT_GT(along, 2);
            // The round bottom touches the slope beside its lowest point, so the feet ride r /
            // cos(a) - r above the surface: about 9 cm at 35 degrees. The tolerance has to leave
            // room for that.
            EXPECT_NEAR(s.feet().y, along * std::tan(c.degrees * kPi / 180), 0.15f) << "on the ramp";
        } else {
            EXPECT_LT(s.feet().y, 0.1f) << "stays at the foot of the slope";
            EXPECT_LT(s.feet().z, 0.2f);
        }
    }
}

TEST(CharacterController, SlidesDownASlopeTooSteepToStandOn) {
    // The surface at z = 2 is 2 * tan(60) = 3.46 m high. The walker's velocity stays zero, so the
    // sliding comes from the downward move alone.
    Scene s({0, 4, 2});  // just above the ramp, 3.5 m up
    ramp(s, 60);
    s.world.run(6);
    EXPECT_LT(s.feet().y, 0.05f) << "slid to the bottom";
    EXPECT_LT(s.feet().z, 0.3f);
}

TEST(CharacterController, GroundedOnlyWhileStandingOnSomething) {
    Scene s({0, 1, 0});
    s.box("Ledge", {0, 0.5f, 0}, {4, 1, 4});  // top at 1, ending at z = 2
    s.world.run(0.5);
    EXPECT_TRUE(s.cc->isGrounded());
    EXPECT_NEAR(s.feet().y, 1, 0.02f);
    EXPECT_FALSE(s.walker->wasAirborne) << "grounded from the first move on the ledge";

    s.walker->velocity = {0, 0, 3};
    bool fell = false;
    // Single frames rather than one long run, because being airborne is a passing state that would
    // be over by the time a run returned.
    for (int i = 0; i < 120; ++i) {
        s.world.frame(1.0f / 60);
        // The height test leaves out a brief loss of ground at the lip of the ledge.
        fell = fell || (!s.cc->isGrounded() && s.feet().y < 0.95f);
    }
    EXPECT_TRUE(fell) << "airborne while dropping off the edge";
    EXPECT_TRUE(s.cc->isGrounded());
    EXPECT_NEAR(s.feet().y, 0, 0.02f);
}

TEST(CharacterController, SlidesAlongWallsAndReportsWhatItHits) {
    Scene s;
    Object* wall = s.box("Wall", {0, 1.5f, 0}, {20, 3, 0.5f});  // its face at z = -0.25
    s.walker->velocity = {2, 0, 2};
    s.world.run(1);
    EXPECT_NEAR(s.feet().z, -0.25f - 0.4f, 0.03f);
    // The wall is reached after 1.35 m, about 0.7 s in. Only the part of the move that points into
    // the wall may be lost, so x still gets close to 2 m.
    EXPECT_GT(s.feet().x, 1.8f) << "slid sideways at nearly full speed";
    bool hitWall = false;
    for (const ControllerHit& h : s.walker->hits)
        if (h.collider == wall->getComponent<BoxCollider>()) {
            hitWall = true;
            // The normal points from the wall towards the player.
            EXPECT_NEAR(h.normal.z, -1, 1e-3f);
            EXPECT_EQ(h.controller, s.cc);
        }
    EXPECT_TRUE(hitWall);
    EXPECT_TRUE(hasAny(s.cc->collisionFlags(), CollisionFlags::Sides));
    // velocity() gives the motion that came out of the move, not the one asked for: z is 0
    // although the walker still pushes at 2.
    EXPECT_NEAR(s.cc->velocity().x, 2, 0.05f);
    EXPECT_NEAR(s.cc->velocity().z, 0, 0.05f);
}

TEST(CharacterController, PositionSetByCodeSticks) {
    Scene s;
    // Its underside at y = 0.1 clears the floor, so the player is the one thing to enter it.
    Object* zone = s.box("Zone", {0, 1.1f, -2}, {2, 2, 2});
    zone->getComponent<BoxCollider>()->setTrigger(true);
    auto* zoneLog = zone->addComponent<TriggerCount>();
    s.walker->velocity = {1, 0, 0};
    s.world.run(0.5);
    ASSERT_EQ(zoneLog->enters, std::vector<std::string>{"Player"});

    s.player->setPosition({10, 0, 10});
    s.world.run(0.5);
    EXPECT_NEAR(s.feet().x, 10.5f, 0.03f) << "went on from where it was put";
    EXPECT_NEAR(s.feet().z, 10, 1e-3f);
    EXPECT_TRUE(zoneLog->exits.empty()) << "a teleport ends pairs without an exit";
    // Aimed at where the capsule should be now; it would pass through empty space if the collider
    // had stayed behind.
    auto hit = s.physics.raycast({10.5f, 1, 5}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, s.cc) << "its capsule went along";
}

TEST(CharacterController, WalksThroughTriggersAndReportsOnBothSides) {
    Scene s;
    Object* zone = s.box("Zone", {0, 1.1f, 2}, {2, 2, 1});
    zone->getComponent<BoxCollider>()->setTrigger(true);
    auto* zoneLog = zone->addComponent<TriggerCount>();
    auto* playerLog = s.player->addComponent<TriggerCount>();
    // 6 m in 2 s, from z = -2 through the zone at 1.5 to 2.5 and out at the far side.
    s.walker->velocity = {0, 0, 3};
    s.world.run(2);
    EXPECT_GT(s.feet().z, 3.5f) << "not blocked";
    EXPECT_EQ(zoneLog->enters, std::vector<std::string>{"Player"});
    EXPECT_EQ(zoneLog->exits, std::vector<std::string>{"Player"});
    EXPECT_EQ(playerLog->enters, std::vector<std::string>{"Zone"});
    EXPECT_EQ(playerLog->exits, std::vector<std::string>{"Zone"});
    // A trigger must not show up as a controller hit either.
    for (const ControllerHit& h : s.walker->hits) EXPECT_NE(h.collider->object().name, "Zone");
}

TEST(CharacterController, IgnoredCollidersDoNotBlockIt) {
    Scene s;
    Object* wall = s.box("Wall", {0, 1.5f, 0}, {20, 3, 0.5f});
    auto& wallBox = *wall->getComponent<BoxCollider>();
    s.physics.ignoreCollision(*s.cc, wallBox);
    s.walker->velocity = {0, 0, 2};
    s.world.run(1.5);
    EXPECT_GT(s.feet().z, 0.5f) << "walked through";

    // At z = 1 the capsule is clear of the wall, whose face plus the radius ends at 0.65, so
    // blocking can return without the two overlapping.
    s.physics.ignoreCollision(*s.cc, wallBox, false);
    s.walker->velocity = {0, 0, -2};
    s.world.run(1.5);
    EXPECT_NEAR(s.feet().z, 0.25f + 0.4f, 0.03f) << "blocked on the way back";
}

TEST(CharacterController, CrouchKeepsTheCentre) {
    Scene s;
    s.world.run(0.5);
    // Height of the capsule's top by a ray from above, or -1 when the ray meets something other
    // than the player.
    auto top = [&] {
        auto hit = s.physics.raycast({0, 5, -2}, {0, -1, 0}, 10);
        return hit && hit->collider == s.cc ? hit->point.y : -1.0f;
    };
    EXPECT_NEAR(top(), 1.8f, 0.02f);
    // No walker, no downward move: the shortened capsule hangs from 0.4 to 1.4 until it is
    // measured.
    s.walker->setEnabled(false);
    s.cc->setHeight(1.0f);
    s.world.run(0.1);
    EXPECT_NEAR(top(), 0.9f + 0.5f, 0.02f) << "the centre stays at 0.9";
    s.walker->setEnabled(true);
    s.world.run(1);
    EXPECT_NEAR(top(), 1.0f, 0.03f) << "then it settles onto the floor";
    EXPECT_TRUE(s.cc->isGrounded());
    // The centre is still 0.9 above the object while the capsule reaches just 0.5 below it, so the
    // object ends 0.4 under the floor's top.
    EXPECT_NEAR(s.feet().y, -0.4f, 0.03f) << "the object sinks with the centre";
}

TEST(CharacterController, PassesUnderACeilingLowerThanItsTopPlusTheStepLift) {
    struct Case {
        float gap;  // clearance over the capsule's top
        bool passes;
    };
    // 0.1 and 0.2 are below the 0.3 step lift, which must not make the lintel's edge a wall.
    for (Case c : {Case{0.1f, true}, Case{0.2f, true}, Case{-0.1f, false}}) {
        SCOPED_TRACE(c.gap);
        Scene s;
        // Underside of the lintel. At -0.1 it hangs at 1.7, below the capsule's 1.8 m top, and has
        // to block.
        const float bottom = 1.8f + c.gap;
        s.box("Lintel", {0, bottom + 0.5f, 1}, {4, 1, 1});  // from z = 0.5 to 1.5
        s.walker->velocity = {0, 0, 2};
        s.world.run(2.5);
        if (c.passes)
            EXPECT_GT(s.feet().z, 2) << "walked under it";
        else
            EXPECT_LT(s.feet().z, 0.5f) << "stopped at its edge";
        EXPECT_NEAR(s.feet().y, 0, 0.03f);
    }
}

TEST(CharacterController, HitsLetTheGameShoveLooseBodies) {
    // What the player does: push what it walks into.
    class Shover : public Behaviour {
    public:
        const char* typeName() const override { return "Shover"; }
        void onControllerColliderHit(const ControllerHit& hit) override {
            // Hits on things without a body, such as the floor, are passed over, and so are mostly
            // vertical moves, which would otherwise shove a crate the player lands on.
            if (Rigidbody* body = hit.collider->attachedRigidbody(); body && std::fabs(hit.moveDirection.y) < 0.3f)
                body->setVelocity(hit.moveDirection * 2);
        }
    };
    Scene s;
    s.player->addComponent<Shover>();
    Object* crate = s.box("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    crate->addComponent<Rigidbody>();
    // Slower than the 2 m/s given to the crate, so the crate keeps running ahead and is hit again
    // whenever friction has slowed it.
    s.walker->velocity = {0, 0, 1.5f};
    s.world.run(2);
    EXPECT_GT(crate->position().z, 1) << "pushed ahead";
    EXPECT_GT(s.feet().z, 0) << "and followed";
}

TEST(CharacterController, ClimbsAndDescendsAFlightOfStairs) {
    Scene s;
    // 16 risers of 0.1875 m from z = 0 to z = 5, then a landing at 3 m.
    Object* stairs = s.world.createObject("Stairs");
    stairs->setPosition({0, 1.5f, 2.5f});
    // Scaled to 3 m high and 5 m long about its centre, so it spans y 0 to 3 and z 0 to 5. A riser
    // of 3 / 16 m is well within the 0.3 step offset.
    stairs->setLocalScale({2, 3, 5});
    stairs->addComponent<MeshCollider>()->setMesh("stairs");
    s.box("Landing", {0, 2.5f, 7}, {2, 1, 4});
    s.walker->velocity = {0, 0, 2};
    s.world.run(4);
    EXPECT_NEAR(s.feet().y, 3, 0.03f);
    EXPECT_GT(s.feet().z, 5.5f);

    // Going down tests the downward push in Walker as much as the controller: 8 m back from z = 6
    // ends near z = -2.
    s.walker->velocity = {0, 0, -2};
    s.world.run(4);
    EXPECT_NEAR(s.feet().y, 0, 0.03f) << "back down";
    EXPECT_LT(s.feet().z, -0.5f);
}

TEST(CharacterController, MovesOutOfWhatItWasPutInside) {
    Scene s;
    s.world.run(0.2);
    Object* crate = s.box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    s.world.run(0.1);
    // The capsule covers x 0.3 to 1.1 and the crate reaches 0.5, an overlap of 0.2 m. With no
    // speed of its own, the walker can get clear only through the controller's own correction.
    s.player->setPosition({0.7f, 0, 0});  // its capsule half inside the crate
    s.world.run(0.1);
    Vec3 p = s.feet();
    EXPECT_GE(std::fabs(p.x - crate->position().x), 0.5f + 0.4f - 0.01f) << "pushed clear sideways";
    EXPECT_NEAR(p.y, 0, 0.03f);
}

// Standing still, it makes the same move every step; whatever changes around
// it must still change where that move ends.
TEST(CharacterController, StandingStillItFeelsEveryChangeAroundIt) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Object& floor)> change;
        float feetY;  // where it stands a second later; below -1 means it fell
    };
    // The floor is 1 m thick, so a centre at -1.5 puts its top at -1 and one at -0.3 puts it at
    // 0.2. The -2 entries have no ground left and are just checked for having fallen past -1.
    const Case cases[] = {
        {"floor lowered",
         [](Scene&, Object& f) {
             f.setPosition({0, -1.5f, 0});
         },
         -1},
        {"floor raised",
         [](Scene&, Object& f) {
             f.setPosition({0, -0.3f, 0});
         },
         0.2f},
        {"floor switched off", [](Scene&, Object& f) { f.getComponent<BoxCollider>()->setEnabled(false); }, -2},
        {"floor made a trigger", [](Scene&, Object& f) { f.getComponent<BoxCollider>()->setTrigger(true); }, -2},
        {"floor ignored", [](Scene& s, Object& f) { s.physics.ignoreCollision(*s.cc, *f.getComponent<BoxCollider>()); },
         -2},
        {"floor replaced lower",
         [](Scene& s, Object& f) {
             s.world.destroy(&f);
             s.box("Lower", {0, -1.5f, 0}, {40, 1, 40});
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        // Lets the player settle into its repeated move before the change comes.
        s.world.run(0.5);
        ASSERT_NEAR(s.feet().y, 0, 0.03f);
        c.change(s, *s.world.find("Floor"));
        s.world.run(1);
        if (c.feetY < -1)
            EXPECT_LT(s.feet().y, -1);
        else
            EXPECT_NEAR(s.feet().y, c.feetY, 0.03f);
    }
}
