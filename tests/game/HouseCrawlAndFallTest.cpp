/*
 * Walks the player through the house's low passages and over the attic's drops, and checks what
 * the house and the enemy's flags make of it. HouseWalk switches her component off, so the flags
 * change through his movement and the volumes he enters. The tests set him down with place, crouch
 * him where needed, and push the stick's Vertical axis for a set time. World time advances only
 * when a test runs it, so these durations decide how far he gets, and changing his speed or the
 * house's layout means checking them again.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "game/days/endDay.h"
#include "game/days/startNewDay.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/playerCrawl.h"
#include "tests/game/AfterFirstMorning.h"

using engine::Vec3;

namespace {
constexpr const char* kCrouchButton = "HUD/CrouchButtonParent";
// Added to a passage's floor height it gives his expected centre: 4.5 + 0.9 = 5.4 beyond the
// nursery hole.
constexpr float kCrouchedCentre = 0.9f;  // half the crouched capsule

// The house after its first morning, with her standing still far from him.
struct HouseWalk : AfterFirstMorning {
    HouseWalk() {
        e->setEnabled(false);
        // The duct's screwed plate is off, as after the screwdriver.
        h.world.findAny("House/TunnelRoom/SkruvPlatta")->setActive(false);
    }
    engine::Object& player() { return *h.world.findAny("Player"); }
    // Taps the middle of the picture as laid out for the current screen, so moving the button does
    // not break it. The assertion at the end leaves only this helper; the calling test carries on.
    void crouch() {
        auto& picture = h.component<engine::ScreenPicture>("HUD/CrouchButtonParent/PlayerHukarSigButton");
        engine::ScreenRect r = picture.screenRect(h.rt.input().screenWidth, h.rt.input().screenHeight);
        for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
            h.rt.input().feedTouch(0, phase, r.x + r.w / 2, r.y + r.h / 2);
            h.world.frame(engine::World::kHeadlessFrame);
        }
        ASSERT_TRUE(h.component<playerCrawl>("HUD/CrouchButtonParent/PlayerHukarSigButton").PlayerHukarSig);
    }
    // Position is the capsule's centre, not his feet. The 0.3 s lets him drop the small gap the
    // callers leave above the floor and settle.
    void place(Vec3 at, float yaw) {
        player().setPosition(at);
        player().setEulerAngles({0, yaw, 0});
        h.world.run(0.3);
    }
    // Walks forward by the stick, calling `midway` once halfway.
    void walk(
        double seconds, const std::function<void()>& midway = [] {}) {
        // The axis holds its value until it is set back, so he keeps walking while midway makes
        // its checks; the final 0.3 s lets him come to rest.
        h.rt.input().setAxis("Vertical", 1);
        h.world.run(seconds / 2);
        midway();
        h.world.run(seconds / 2);
        h.rt.input().setAxis("Vertical", 0);
        h.world.run(0.3);
    }
    bool buttonShown() { return h.world.findAny(kCrouchButton)->activeSelf(); }
    bool herEyesOpen() { return h.world.findAny("VexmorParent/VexmorEyes")->activeSelf(); }
};

struct Passage {
    const char* name;
    Vec3 before;             // where he stands in front of it, on the floor
    float yaw;               // facing through it
    // Besides marking the low part, these bound the checks: a crouched player must get past
    // wallTo, a standing one must stop short of wallFrom.
    float wallFrom, wallTo;  // along x: the low part he must crawl under
    bool closesHerEyes;
};
const Passage kPassages[] = {
    {"the crawl hole from the nursery", {21.5f, 4.5f, 3.75f}, 90, 23.1f, 23.4f, false},
    {"the vent duct from the tunnel room", {26.3f, -4.5f, 14.25f}, 90, 27.6f, 30, true},
};
}  // namespace

TEST(HouseCrawl, CrouchedHePassesTheHoleAndTheDuctHiddenFromHerWithoutTheButton) {
    for (const Passage& p : kPassages) {
        SCOPED_TRACE(p.name);
        HouseWalk w;
        // The table gives a point on the floor, so the standing centre is added, plus 0.075 to
        // keep the capsule from starting inside the floor.
        w.place(p.before + Vec3{0, kCentre + 0.075f, 0}, p.yaw);
        w.crouch();
        w.h.world.run(0.5);
        // For the nursery hole this is 23.4 - 21.5 + 1.2 = 3.1 s, so the midway checks come near x
        // = 23.05; for the duct it is 4.9 s and about x = 28.75, between its walls.
        const float crawl = (p.wallTo - p.before.x) + 1.2f;  // 1 unit a second, to a body's width past it
        w.walk(crawl, [&] {
            EXPECT_GT(w.player().position().x, p.wallFrom - 0.5f);
            EXPECT_FALSE(w.buttonShown()) << "he cannot stand up in there";
            EXPECT_TRUE(w.e->playerInHole);
            EXPECT_TRUE(w.e->playerHiding);
            EXPECT_EQ(w.herEyesOpen(), !p.closesHerEyes);
        });
        EXPECT_GT(w.player().position().x, p.wallTo + 0.5f) << "through to the other side";
        EXPECT_NEAR(w.player().position().y, p.before.y + kCrouchedCentre, 0.1f);
        EXPECT_TRUE(w.buttonShown());
        EXPECT_FALSE(w.e->playerInHole);
        EXPECT_TRUE(w.herEyesOpen());
    }
}

TEST(HouseCrawl, StandingHeCannotEnterTheHoleOrTheDuct) {
    for (const Passage& p : kPassages) {
        SCOPED_TRACE(p.name);
        HouseWalk w;
        w.place(p.before + Vec3{0, kCentre + 0.075f, 0}, p.yaw);
        // Same start and heading as the crouched walk but without crouching, so only his height
        // can make the difference.
        w.walk(2);
        EXPECT_LT(w.player().position().x, p.wallFrom - 0.45f) << "the low ceiling stops him";
        EXPECT_TRUE(w.buttonShown());
        EXPECT_FALSE(w.e->playerInHole);
        EXPECT_TRUE(w.herEyesOpen());
    }
}

TEST(HouseFalls, ALongFallDownTheAtticShaftEndsTheDay) {
    HouseWalk w;
    auto& days = w.h.component<startNewDay>("GameController");
    ASSERT_EQ(days.daysCounter, 1);
    // The attic floor lies at y = 9.
    w.place({22.95f, 9 + kCentre + 0.075f, 13.2f}, 0);  // at the shaft's south edge, facing it
    w.walk(0.6);
    EXPECT_TRUE(w.h.component<FPSControllerNEW>("Player").fallTimerStarted) << "the zone over the shaft armed him";
    w.h.world.run(3);
    EXPECT_TRUE(w.e->playerFallDeath);
    EXPECT_TRUE(w.h.component<endDay>("GameController").enDayStart);
    // The day's end takes time to play out; only after it does the counter move on.
    w.h.world.run(20);
    EXPECT_EQ(days.daysCounter, 2);
}

TEST(HouseFalls, TheCollapsingAtticFloorDropsHimIntoTheRoomBelowAlive) {
    HouseWalk w;
    w.place({24, 9 + kCentre + 0.075f, 8}, 0);  // south of the weak floor, facing it
    w.walk(0.8);
    // A kinematic body is not moved by physics, so this shows that the floor piece was released.
    EXPECT_FALSE(w.h.component<engine::Rigidbody>("House/Attic/Bit1").isKinematic);
    w.h.world.run(2);
    // The room's floor is at 4.5, and 0.5 is allowed for pieces he may be standing on. This drop
    // of 4.5 must not count as a deadly fall.
    EXPECT_LT(w.player().position().y, 4.5f + kCentre + 0.5f) << "down in the second bedroom";
    EXPECT_FALSE(w.e->playerFallDeath);
    EXPECT_FALSE(w.h.component<endDay>("GameController").enDayStart);
}

TEST(HouseFalls, TheCollapsingFloorLetsTheBatsOutOfTheRoomBelowOnceForTwoSeconds) {
    HouseWalk w;
    auto shows = [&](const char* swarm) { return w.h.world.findAny(swarm)->activeSelf(); };
    constexpr const char* kFloorBats = "House/Bedroom2/FloorBats/BatSwarm";
    constexpr const char* kAtticBats = "House/Attic/Bats/BatSwarm";
    w.place({24, 9 + kStand, 8}, 0);  // south of the weak floor, facing it
    EXPECT_FALSE(shows(kFloorBats));
    w.h.rt.input().setAxis("Vertical", 1);
    // Steps frame by frame and stops in the one where the swarm appears, so the two seconds are
    // timed from there. If 120 frames pass without it, the assertion below fails.
    int frames = 0;
    while (!shows(kFloorBats) && frames++ < 120) w.h.world.frame(engine::World::kHeadlessFrame);
    w.h.rt.input().setAxis("Vertical", 0);
    ASSERT_TRUE(shows(kFloorBats)) << "the falling floor let them out";
    EXPECT_FALSE(w.h.component<engine::Rigidbody>("House/Attic/Bit1").isKinematic);
    EXPECT_EQ(w.h.world.findAny("House/Bedroom2/FloorBats/TriggerBats"), nullptr) << "gone after use";
    EXPECT_FALSE(shows(kAtticBats)) << "the attic's own swarm waits for him";

    // 1.9 s and then 0.2 s more bracket the two seconds: still shown at 1.9, gone by 2.1.
    w.h.world.run(1.9);
    EXPECT_TRUE(shows(kFloorBats));
    w.h.world.run(0.2);
    EXPECT_FALSE(shows(kFloorBats));
    w.h.world.run(5);  // the pieces lie in the room below and he stands up among them
    EXPECT_FALSE(shows(kFloorBats)) << "once only";
    EXPECT_LT(w.player().position().y, 4.5f + kCentre + 0.5f);
}
