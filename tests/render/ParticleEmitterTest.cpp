// Particle emitters simulated headless: rate, lifetime, cone, gravity, limits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleEmitter.h"

using namespace engine;

namespace {

// Simulates smoke emitters in a world without a window and checks how many particles live, how
// they move and how they fade. Each test starts from a fresh Emitter, sets the component's public
// fields, advances game time with world().run(seconds) and then reads particles(). The member
// order matters: e is created in rt's world, so rt has to be constructed first.
struct Emitter {
    Runtime rt{SettingsStore::inMemory()};
    ParticleEmitter* e = rt.world().createObject("Smoke")->addComponent<ParticleEmitter>();
};

}  // namespace

TEST(ParticleEmitter, EmitsAtItsRateAndEachLivesItsLifetime) {
    // The expected count is rate times the shorter of lifetime and running time: 10 a second
    // living 0.5 s leaves 5 after 3 s, and 2.5 a second living 10 s makes 5 in 2 s.
    struct Case {
        float rate, lifetime, seconds;
        int expected;
    } cases[] = {{10, 5, 1, 10}, {10, 0.5f, 3, 5}, {60, 1, 2, 60}, {0, 1, 1, 0}, {2.5f, 10, 2, 5}};
    for (const Case& c : cases) {
        Emitter s;
        s.e->rate = c.rate;
        s.e->lifetime = c.lifetime;
        s.rt.world().run(c.seconds);
        EXPECT_NEAR(static_cast<int>(s.e->particles().size()), c.expected, 1)
            << c.rate << "/s living " << c.lifetime << " s after " << c.seconds << " s";
        for (const auto& p : s.e->particles()) EXPECT_LT(p.age, c.lifetime);
    }
}

TEST(ParticleEmitter, StoppingLetsTheLastOnesDieOut) {
    Emitter s;
    s.e->lifetime = 1;
    s.rt.world().run(1);
    ASSERT_GT(s.e->particles().size(), 5u);
    s.e->emitting = false;
    // Together with the 0.6 s below this makes 1.1 s, just past the lifetime of 1 s, so even a
    // particle born right before the stop has died by then.
    s.rt.world().run(0.5);
    EXPECT_GT(s.e->particles().size(), 0u) << "those alive live on";
    s.rt.world().run(0.6);
    EXPECT_EQ(s.e->particles().size(), 0u);
}

TEST(ParticleEmitter, FliesInsideItsConeAndFallsWithGravity) {
    Emitter s;
    s.e->object().setEulerAngles({0, 90, 0});  // forward is +X
    s.e->spread = 10;
    s.e->speed = 2;
    s.e->rate = 200;
    s.rt.world().run(0.5);
    ASSERT_GT(s.e->particles().size(), 50u);
    const float cos10 = std::cos(10 * 3.14159265f / 180);
    for (const auto& p : s.e->particles()) {
        EXPECT_NEAR(p.velocity.length(), 2, 1e-3);
        // The speed is 2, so x / 2 is the cosine of the angle to +X; it may not drop below cos
        // 10°, about 0.985.
        EXPECT_GE(p.velocity.x / 2, cos10 - 1e-4f) << "within 10 degrees of forward";
    }
    s.e->gravity = 10;
    s.e->emitting = false;
    // Gravity of 10 over 0.1 s takes 1 off the upward velocity.
    float before = s.e->particles().front().velocity.y;
    s.rt.world().run(0.1);
    EXPECT_NEAR(s.e->particles().front().velocity.y, before - 1, 0.05);
}

TEST(ParticleEmitter, StopsAtItsLimitFreezesWhenPausedAndFades) {
    Emitter s;
    s.e->maxParticles = 5;
    s.e->rate = 100;
    s.rt.world().run(1);
    EXPECT_EQ(s.e->particles().size(), 5u);

    s.rt.world().time().timeScale = 0;
    Vec3 was = s.e->particles().front().position;
    s.rt.world().run(1);
    EXPECT_EQ(s.e->particles().front().position, was) << "game time stopped, the particles too";

    s.e->lifetime = 2;
    s.e->color = {1, 1, 1, 0.8f};
    ParticleEmitter::Particle p;
    EXPECT_FLOAT_EQ(s.e->colorOf(p).a, 0.8f);
    // Three quarters of the 2 s lifetime are gone, which leaves a quarter of the alpha: 0.8 * 0.25
    // = 0.2.
    p.age = 1.5f;
    EXPECT_FLOAT_EQ(s.e->colorOf(p).a, 0.2f);
    s.e->fadeOut = false;
    EXPECT_FLOAT_EQ(s.e->colorOf(p).a, 0.8f);
}
