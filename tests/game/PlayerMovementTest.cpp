/*
 * Drives the player through the loaded house with simulated input and checks what comes of it:
 * speeds, look angles, footsteps, falls, jumps and pushed objects. Each scenario starts from a
 * freshly loaded house that has already run for twenty seconds. A test sets an axis, which keeps
 * its value until it is set again, advances the world and then compares positions or component
 * state with values taken before. The last test replays a long mixed walk and compares hashes of
 * the resulting transforms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/StateHash.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Footsteps.h"
#include "tests/game/GameFixture.h"

using engine::Vec3;

namespace {

// The house after the first morning, with the player on his feet.
struct Walking : House {
    Walking() : House(engine::SettingsStore::inMemory()) {
        load();
        world.run(20);
    }
    engine::Object& player() { return *world.find("Player"); }
    FPSControllerNEW& movement() { return component<FPSControllerNEW>("Player"); }
    Footsteps& steps() { return component<Footsteps>("Player/CameraShakeAnim/Main Camera"); }
    void stick(float h, float v) {
        rt.input().setAxis("Horizontal", h);
        rt.input().setAxis("Vertical", v);
    }
};

// Leaves height out, so settling or falling does not count as walking.
float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(PlayerMovement, TheStickWalksHimForwardAtTheForwardSpeed) {
    Walking w;
    Vec3 start = w.player().position();
    // Taken before he moves, so the distance is measured along the direction he faced at the start
    // and a sideways drift adds nothing.
    Vec3 forward = w.player().forward();
    w.stick(0, 1);
    w.world.run(1);
    Vec3 moved = w.player().position() - start;
    EXPECT_NEAR(engine::dot(moved, forward), 4, 0.3) << "4 m/s at full deflection";
    EXPECT_NEAR(moved.y, 0, 0.05) << "gravity keeps him on the floor";
    EXPECT_TRUE(w.steps().isWalking);
    w.stick(0, 0);
    w.world.run(0.2);
    EXPECT_FALSE(w.steps().isWalking);
}

TEST(PlayerMovement, ZeroSpeedsHoldHimStillOnEveryStickPosition) {
    const std::pair<float, float> sticks[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {0.7f, 0.7f}, {-0.5f, 0.5f}, {0.2f, 0.1f}};
    Walking w;
    auto& m = w.movement();
    m.forwardSpeed = m.backwardSpeed = m.sidestepSpeed = 0;
    for (auto [h, v] : sticks) {
        // Read again for each stick position, so that a tiny shift under one does not add to the
        // next.
        Vec3 start = w.player().position();
        w.stick(h, v);
        w.world.run(0.5);
        EXPECT_LT(horizontalDistance(w.player().position(), start), 1e-3) << "stick " << h << ", " << v;
    }
}

TEST(PlayerMovement, EachDirectionHasItsOwnSpeed) {
    struct Case {
        float h, v, expectedSpeed;
    };
    // forward 4 x 0.5, backward 1 x 1, sideways 1 x 1, and the exact diagonal through the sideways speed
    for (Case c : {Case{0, 0.5f, 2}, Case{0, -1, 1}, Case{1, 0, 1}, Case{0.6f, 0.6f, 0.6f}}) {
        Walking w;
        Vec3 start = w.player().position();
        w.stick(c.h, c.v);
        w.world.run(1);
        EXPECT_NEAR(horizontalDistance(w.player().position(), start), c.expectedSpeed, 0.15) << c.h << ", " << c.v;
    }
}

TEST(PlayerMovement, SwipesTurnTheBodyAndPitchTheHeadWithinEightyDegrees) {
    Walking w;
    float yaw = w.player().eulerAngles().y;
    w.rt.input().setAxis("Mouse X", 1);
    w.world.run(0.5);
    w.rt.input().setAxis("Mouse X", 0);
    // 150 sensitivity x 1.2 x 0.5 s
    float turned = std::fmod(w.player().eulerAngles().y - yaw + 360, 360);
    EXPECT_NEAR(turned, 90, 2);

    // Strong and long enough to run far past the limit, so the 80 below is the clamp and not the
    // end of the swipe.
    w.rt.input().setAxis("Mouse Y", 10);
    w.world.run(3);
    auto& look = w.component<CameraFollowExample>("Player");
    EXPECT_FLOAT_EQ(look.rotationx, 80);
    float pitch = w.world.findAny("Player/CameraShakeAnim")->localEulerAngles().x;
    // Looking up is a negative pitch on the head, and the engine reports -80 as 280.
    EXPECT_NEAR(pitch, 280, 0.01) << "the head looks up 80 degrees";
    w.rt.input().setAxis("Mouse Y", -10);
    w.world.run(3);
    EXPECT_FLOAT_EQ(look.rotationx, -80);
}

TEST(PlayerMovement, FootstepsFollowTheSurfaceUnderHisFeet) {
    Walking w;
    auto& audio = *w.rt.nullAudio();
    // She walks too: only the steps heard from his own head count.
    auto lastStep = [&audio] {
        // Searches from the newest sound back, so the first match is his latest step.
        for (auto it = audio.played.rbegin(); it != audio.played.rend(); ++it)
            if (it->source == "Player/CameraShakeAnim/Main Camera") return it->clip;
        return std::string("(none)");
    };
    w.stick(0, 1);
    w.world.run(1);
    EXPECT_FALSE(w.steps().walkGrus);
    // rfind with position 0 returns 0 only if the clip name begins with this text, so any clip
    // with that beginning will do.
    EXPECT_EQ(lastStep().rfind("stepFloor", 0), 0u) << lastStep();

    // The stick is still held forward, so he goes on walking on the gravel and produces new steps.
    w.player().setPosition(w.world.find("Grus")->position() + Vec3{0, 0.1f, 0});
    w.world.run(1);
    EXPECT_TRUE(w.steps().walkGrus);
    EXPECT_EQ(lastStep().rfind("stepGravel", 0), 0u) << lastStep();
}

TEST(PlayerMovement, TheHurtClipKeepsTheHeadBobFromStartingOrStopping) {
    Walking w;
    auto& bob = w.component<engine::Animation>("Player/CameraShakeAnim/Main Camera");
    // The hurt clip has to be playing before walk() is called, since that is what must hold the
    // head bob back.
    bob.play("playerHurt");
    w.steps().isWalking = true;
    w.steps().walk();
    EXPECT_FALSE(bob.isPlaying("HeadBobAnimation"));
}

TEST(PlayerMovement, ALongArmedFallIsDeadlyAndAShortOneIsNot) {
    struct Case {
        float height;
        bool deadly;
    };
    // The fall carries a constant gravity term on top of the accumulated one: 0.5 s of air is about 6 m.
    for (Case c : {Case{0.8f, false}, Case{10, true}}) {
        Walking w;
        // Arms the fall by hand, so the height alone decides the outcome.
        w.movement().fallTimerStarted = true;
        w.player().setPosition(w.player().position() + Vec3{0, c.height, 0});
        w.world.run(2);
        auto& brain = w.component<EnemyAIVexmor>("VexmorParent");
        EXPECT_EQ(brain.playerFallDeath, c.deadly) << c.height << " m";
        // Death takes his forward speed away, while the short fall must leave it alone.
        EXPECT_EQ(w.movement().forwardSpeed == 0, c.deadly);
        EXPECT_FALSE(w.movement().fallTimerStarted) << "any landing disarms the zone";
        EXPECT_EQ(w.movement().timeInAir, 0);
    }
}

TEST(PlayerMovement, ADoubleTapJumps) {
    Walking w;
    auto& pad = w.component<engine::TouchPad>("HUD/LookZone");
    (void)pad;
    float groundY = w.player().position().y;
    // Press and release get a frame each, so the whole double tap takes four frames.
    for (int i = 0; i < 2; ++i) {
        w.rt.input().feedTouch(0, engine::TouchPhase::Began, 1000, 300);
        w.world.frame(engine::World::kHeadlessFrame);
        w.rt.input().feedTouch(0, engine::TouchPhase::Ended, 1000, 300);
        w.world.frame(engine::World::kHeadlessFrame);
    }
    w.world.run(0.3);
    EXPECT_GT(w.player().position().y, groundY + 0.5);
    w.world.run(2);
    EXPECT_NEAR(w.player().position().y, groundY, 0.05);
}

TEST(PlayerMovement, WalkingIntoALooseBoxShovesIt) {
    Walking w;
    engine::Object* box = w.world.find("LooseBox");
    Vec3 boxStart = box->position();
    Vec3 toBox = boxStart - w.player().position();
    toBox.y = 0;
    // With x first and z second, a yaw of 0 faces along z: a box straight along x gives 90
    // degrees. Turning him this way makes the forward stick lead into the box.
    float yaw = std::atan2(toBox.x, toBox.z) * 180 / 3.14159265f;
    w.player().setEulerAngles({0, yaw, 0});
    w.stick(0, 1);
    w.world.run(1.5);
    EXPECT_GT(horizontalDistance(box->position(), boxStart), 0.3);
}

namespace {
std::uint64_t walkAndFall() {
    Walking w;
    // Lifted off the floor so that a falling rigid body takes part in the run as well as the
    // walking.
    w.world.find("LooseBox")->setPosition({5, 3, 3});
    for (int leg = 0; leg < 6; ++leg) {
        // The remainders by 2 and 3 mix the directions over six legs: leg 0 gives -0.3 and -0.6,
        // leg 1 gives 0.5 and 1.
        w.stick(leg % 2 ? 0.5f : -0.3f, leg % 3 ? 1.0f : -0.6f);
        w.rt.input().setAxis("Mouse X", leg % 2 ? 0.4f : -0.7f);
        w.world.run(10);
    }
    return engine::hashTransforms(w.world);
}
}  // namespace

TEST(Determinism, TheSameRunTwiceEndsInTheSameTransforms) {
    // Two runs are compared with each other and not with a stored hash, so changing the gameplay
    // does not break this test, but state leaking from the first run into the second does.
    EXPECT_EQ(walkAndFall(), walkAndFall());
}
