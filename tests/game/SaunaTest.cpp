/*
 * Drives the sauna trap through its timers: steam behind a barred door knocks the enemy out, while
 * a barred door without steam gives way in the end. A test walks her or the player through the
 * loaded scene, sets the bar and steam switches directly on EnemyAIVexmor, and lets time pass with
 * run or step. Each step is one world frame followed by one countdown, so triggers update her
 * state before the timers look at it. Times are checked just before and just after a limit.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/render/ParticleEmitter.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "tests/game/GameFixture.h"
#include "tests/game/Walk.h"

using engine::SettingsStore;

namespace {
constexpr float kStep = 0.02f;  // one physics step per frame, as the brain sees it
const engine::Vec3 kInside{0, 0, 0};
const engine::Vec3 kOutside{0, 0, -6};

// The sauna fixture with its door, volumes and an enemy whose brain stays off:
// the test steps the sauna countdown itself, as the brain's last step would.
struct Sauna {
    House h{SettingsStore::inMemory()};
    EnemyAIVexmor* e = nullptr;
    engine::Object* door = nullptr;

    Sauna() {
        h.world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "tests/game/scenes");
        h.world.loadSceneNow("Sauna");
        e = &h.component<EnemyAIVexmor>("VexmorParent");
        door = h.world.findAny("Sauna/BastuDoor");
        // Set by hand so that the test of the door giving way can see it being switched off.
        door->getComponent<engine::NavMeshObstacle>()->carving = true;
        step();
    }
    // Frames of one physics step each, with the countdown after it.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole step, because truncation could lose one to
        // floating-point error: 14.9 s gives 745 steps and 0.2 s gives 10.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5); ++i) step();
    }
    void step() {
        h.world.frame(kStep);
        e->bastuCountdown();
    }
    void moveHer(engine::Vec3 to) { walk(*h.world.findAny("VexmorParent"), to); }
    // The callback runs the countdown during the walk too, so walking time counts like any other.
    // The leading :: is needed because this member hides the free function of the same name.
    void walk(engine::Object& who, engine::Vec3 to) { ::walk(h.world, who, to, [this] { e->bastuCountdown(); }); }
    bool doorOpening() { return door->getComponent<engine::Animation>()->isPlaying("InnerdoorOpen"); }
};
}  // namespace

TEST(Sauna, SteamBehindTheBarredDoorKnocksHerOutAfterFifteenSecondsAndHerBodyFallsThreeSecondsLater) {
    Sauna s;
    s.moveHer(kInside);
    ASSERT_TRUE(s.e->vexmorInBastu);
    // Bar and steam are set only once she is inside, so the 15 seconds begin here and not during
    // her walk.
    s.e->bastuBomNere = s.e->bastuswitchOn = true;
    s.run(14.9);
    EXPECT_FALSE(s.e->bastuKilled);
    s.run(0.2);
    EXPECT_TRUE(s.e->bastuKilled);
    EXPECT_FALSE(s.e->vexmorInBastu);
    // 15.1 s have passed, so this stops at 17.9 s and the next run at 18.1 s, on either side of 15
    // + 3.
    s.run(2.8);
    EXPECT_EQ(s.h.world.count("VexmorRagdoll(Clone)"), 0);
    s.run(0.2);
    EXPECT_EQ(s.h.world.count("VexmorRagdoll(Clone)"), 1);
    EXPECT_FALSE(s.h.world.findAny("VexmorParent/Body")->activeSelf());
}

TEST(Sauna, WithoutSteamTheBarredDoorTurnsLockedAfterTwentySecondsAndOpensThirtySecondsLater) {
    Sauna s;
    s.moveHer(kInside);
    s.e->bastuBomNere = true;
    s.run(19.9);
    EXPECT_EQ(s.door->tag, "innerdoorClosed");
    // The total goes from 19.9 to 20.1 s, across the 20-second limit.
    s.run(0.2);
    EXPECT_EQ(s.door->tag, "innerdoorLocked");
    EXPECT_TRUE(s.e->bastuTimeOff);
    EXPECT_FALSE(s.door->getComponent<engine::NavMeshObstacle>()->carving);
    // This brings the total to 49.9 s, just short of 20 + 30; the next run ends at 50.2 s.
    s.run(29.8);
    EXPECT_FALSE(s.doorOpening());
    s.run(0.3);
    EXPECT_TRUE(s.doorOpening());
    EXPECT_FALSE(s.e->bastuKilled);
}

TEST(Sauna, AnOpenDoorKeepsTheDoorTimerFullAndSteamAloneCooksNobody) {
    Sauna s;
    s.moveHer(kInside);
    // Longer than the 20 seconds of the door timer, so a timer that ran with the bar up would have
    // run out.
    s.run(25);
    EXPECT_FLOAT_EQ(s.e->bastuDoorTimer, 20);
    s.e->bastuswitchOn = true;
    // Longer than the 15 seconds of the steam timer, which must still be full because the bar is
    // not down.
    s.run(20);
    EXPECT_FALSE(s.e->bastuKilled);
    EXPECT_FLOAT_EQ(s.e->bastuTimer, 15);
}

TEST(Sauna, SheCountsAsInsideOnlyWhileTheBarredDoorHoldsHer) {
    struct Case {
        const char* what;
        // These three switches are applied in order: the bar after she walks in, the other two
        // after she has walked out.
        bool barWhileInside, unbarOutside, doorGaveWay;
        bool stillInBastu;
    };
    const Case cases[] = {
        {"leaves through the open door", false, false, false, false},
        {"out while the barred door holds", true, false, false, true},
        {"out, then the bar is lifted", true, true, false, false},
        {"out through the door that gave way, bar still down", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sauna s;
        s.moveHer(kInside);
        s.e->bastuBomNere = c.barWhileInside;
        // The walk takes her out even with the bar down. In the second row she therefore stands
        // outside and still counts as held.
        s.moveHer(kOutside);
        EXPECT_FLOAT_EQ(s.e->bastuTimer, 15);
        if (c.unbarOutside) s.e->bastuBomNere = false;
        // Sets the result of the 20-second wait directly, so the case need not run it.
        if (c.doorGaveWay) s.e->bastuTimeOff = true;
        // The lifted bar and the broken door take effect in the countdown, so one step must pass
        // before the flag is read.
        s.step();
        EXPECT_EQ(s.e->vexmorInBastu, c.stillInBastu);
    }
}

TEST(Sauna, SteamTurnedOnAfterSheHasGoneCannotReachHer) {
    Sauna s;
    s.moveHer(kInside);
    s.e->bastuBomNere = true;
    s.moveHer(kOutside);
    s.e->bastuBomNere = false;  // the player lifts the bar; she walks off
    // This step is essential: the countdown has to see the bar up while she is outside to stop
    // counting her as inside. Without it she would still count as held when the bar comes down
    // again.
    s.step();
    s.e->bastuBomNere = s.e->bastuswitchOn = true;  // and later sets the trap again, empty
    s.run(20);
    EXPECT_FALSE(s.e->bastuKilled);
    EXPECT_EQ(s.h.world.count("VexmorRagdoll(Clone)"), 0);
}

TEST(Sauna, LiftingTheBarWhileSheIsStillInsideKeepsHerInTheSauna) {
    Sauna s;
    s.moveHer(kInside);
    s.e->bastuBomNere = true;
    s.run(1);
    // The same lift frees her in the table above when she stands outside; here she has not moved,
    // so the flag must stay.
    s.e->bastuBomNere = false;
    s.run(1);
    EXPECT_TRUE(s.e->vexmorInBastu);
}

TEST(Sauna, OnlyHerBodyCountsNotTheVolumeSheFeelsThePlayerWith) {
    Sauna s;
    s.moveHer({0, 0, -3.2});  // her wide sphere reaches into the sauna, her body does not
    EXPECT_FALSE(s.e->vexmorInBastu);
    // Shows that the flag does respond to her body, so the check before it is not passing merely
    // because nothing is detected.
    s.moveHer(kInside);
    EXPECT_TRUE(s.e->vexmorInBastu);
}

TEST(Sauna, ThePlayerHidesInsideAndLetsTheSteamOutOrStopsItByTheDoor) {
    Sauna s;
    engine::Object* player = s.h.world.findAny("Player");
    auto* steam = s.h.world.findAny("Sauna/BastuSteam")->getComponent<engine::ParticleEmitter>();
    s.walk(*player, {0, 0, -1});
    EXPECT_TRUE(steam->emitting);
    EXPECT_TRUE(s.e->playerHiding);
    // Moving from z = -1 to z = -3 takes him out of hiding and must also stop the steam that his
    // stay inside had started.
    s.walk(*player, {0, 0, -3});
    EXPECT_FALSE(steam->emitting);
    EXPECT_FALSE(s.e->playerHiding);
}
