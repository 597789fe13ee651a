/*
 * Tests the enemy's decisions alone, in a small world holding just the objects her brain looks
 * for. A test sets fields of ai by hand, runs one step of 0.02 s or several seconds, and reads
 * back her target, flags and agent speed. Since she cannot walk here, distances change when a test
 * places her or the player, which makes thresholds exact. Timed behaviour is checked from both
 * sides, shortly before and shortly after its limit.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/registerComponents.h"

using engine::Vec3;

namespace {

// The brain on a bare floor plan: the player, his eye, sixteen waypoints far
// apart and the enemy, without a navigation mesh, so she only moves when the
// test moves her.
struct Brain {
    // Owns the world and everything in it. It has to be declared before the reference to its
    // world, and the pointers below are valid as long as it lives.
    engine::Runtime rt;
    engine::World& world;
    engine::Object* enemy;
    engine::Object* eye;
    engine::Object* playerEye;
    EnemyAIVexmor* ai;

    // The difficulty is written before the brain is added, because the brain has its speeds ready
    // after the first steps that run at the end of this constructor.
    explicit Brain(int difficulty = 0) : rt(engine::SettingsStore::inMemory(), options()), world(rt.world()) {
        world.settings().setInt("DiffData", difficulty);
        engine::Object* player = world.createObject("Player");
        player->tag = "Player";
        // Far enough away that no test starts with him inside her capture distance.
        player->setPosition({0, 0, -50});
        playerEye = world.createObject("Main Camera", player);
        playerEye->setLocalPosition({0, 1.7f, 0});
        // Nav1 stands at x = 100 and Nav16 at x = 1600. With 100 metres between neighbours, being
        // within four metres of one waypoint can never count as reaching another.
        for (int k = 1; k <= 16; ++k) world.createObject("Nav" + std::to_string(k))->setPosition({100.0f * k, 0, 0});
        enemy = world.createObject("VexmorParent");
        enemy->addComponent<engine::NavMeshAgent>();
        eye = world.createObject("VexmorEyes", enemy);
        eye->setLocalPosition({0, 1.7f, 0});
        ai = enemy->addComponent<EnemyAIVexmor>();
        ai->vexmorEye = eye->ref();
        auto* eyeMesh = eye->addComponent<engine::Renderer>();
        ai->vexmorEyeColor = eye->ref();
        // The resting grey of her eyes; the teddy test expects the red channel to return to this
        // 0.588.
        eyeMesh->material.color = {0.588f, 0.588f, 0.588f, 1};
        world.run(0.05);  // created, then the first steps
    }
    engine::Object& player() { return *world.find("Player"); }
    engine::Object& nav(int k) { return *world.find("Nav" + std::to_string(k)); }
    float agentSpeed() { return enemy->getComponent<engine::NavMeshAgent>()->speed; }
    // A missing target gives a readable name, so a failed check prints "(none)" instead of
    // following an empty reference.
    std::string targetName() { return ai->target ? ai->target->name : "(none)"; }
    // Puts her `metres` from her current target, along x.
    void standFromTarget(float metres) { enemy->setPosition(ai->target->position() + Vec3{metres, 0, 0}); }
    // Places the player's eye `metres` in front of hers.
    void playerEyeAhead(float metres) {
        // The player's camera hangs 1.7 above his origin, so he is placed 1.7 below her eye to
        // bring both eyes level. With her eye at (0, 1.7, 0) and 3.9 metres asked for, he goes to
        // (0, 0, 3.9) and the eyes are exactly 3.9 apart.
        player().setPosition(eye->position() + Vec3{0, -1.7f, metres});
    }

private:
    static engine::Runtime::Options options() {
        engine::Runtime::Options o;
        o.registerComponents = game::registerComponents;
        return o;
    }
};

}  // namespace

TEST(EnemyBrain, DrawsMapTwoNumbersToEachWaypoint) {
    Brain b;
    struct Case {
        float number;
        const char* waypoint;
    };
    // The waypoint is the number halved and rounded up: 17 gives Nav9, 31 and 32 both give Nav16.
    // newNav() uses the number as it was set here, so the mapping is tested without chance.
    for (Case c : {Case{1, "Nav1"}, {2, "Nav1"}, {3, "Nav2"}, {17, "Nav9"}, {31, "Nav16"}, {32, "Nav16"}}) {
        b.ai->number = c.number;
        b.ai->newNav();
        EXPECT_EQ(b.targetName(), c.waypoint) << "number " << c.number;
    }
}

TEST(EnemyBrain, EveryWaypointIsDrawnAboutEquallyOftenAndBothEndsOfTheDrawOccur) {
    Brain b;
    std::array<int, 17> perWaypoint{};
    bool sawOne = false, sawThirtyTwo = false;
    const int draws = 3200;
    for (int i = 0; i < draws; ++i) {
        // 60 is the watchdog's limit, so each pass forces one fresh draw instead of waiting a
        // minute for it.
        b.ai->safeTimer = 60;  // the watchdog draws at the next step
        b.world.run(0.02);
        // Tests that the name starts with "Nav" before the rest is parsed as a number: "Nav12"
        // counts in slot 12. The array has 17 slots so that waypoint numbers index it directly and
        // slot 0 stays unused.
        ASSERT_EQ(b.targetName().rfind("Nav", 0), 0u);
        ++perWaypoint[static_cast<std::size_t>(std::stoi(b.targetName().substr(3)))];
        sawOne |= b.ai->number == 1;
        sawThirtyTwo |= b.ai->number == 32;
    }
    for (int k = 1; k <= 16; ++k) {
        // 3200 draws over 16 waypoints average 200 each, and the bounds accept 151 to 249. The
        // spread of a fair draw is about 14, so a fair one stays well inside.
        EXPECT_GT(perWaypoint[static_cast<std::size_t>(k)], draws / 16 * 0.75) << "Nav" << k;
        EXPECT_LT(perWaypoint[static_cast<std::size_t>(k)], draws / 16 * 1.25) << "Nav" << k;
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawThirtyTwo);
}

TEST(EnemyBrain, ArrivalNeedsLessThanFourMetresAndReArmsOnlyOnceAway) {
    struct Step {
        float metres;
        bool stop, start;  // expected after the step
    };
    struct Case {
        const char* name;
        bool armed;
        std::array<Step, 3> steps;
    };
    // Traces the third case: at 3.5 m unarmed nothing happens, at 4.5 m waypointStart is set, and
    // back at 3.5 m that arming is used up and waypointStop is set. Exactly 4.0 m does not count
    // as arrived, even when armed.
    const Case cases[] = {
        {"exactly four is not there yet", true, {{{4.0f, false, true}, {3.99f, true, false}, {3.99f, true, false}}}},
        {"unarmed between three and four", false, {{{3.5f, false, false}, {3.0f, false, false}, {3.5f, false, false}}}},
        // Anything under four counts as the stop itself, so only leaving it re-arms.
        {"re-armed once away, then arrives", false, {{{3.5f, false, false}, {4.5f, false, true}, {3.5f, true, false}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brain b;
        // The first steps already ran in the constructor, so both flags are set explicitly to give
        // each case a known start.
        b.ai->waypointStop = false;
        b.ai->waypointStart = c.armed;
        for (const Step& s : c.steps) {
            b.standFromTarget(s.metres);
            b.world.run(0.02);
            EXPECT_EQ(b.ai->waypointStop, s.stop) << s.metres << " m";
            EXPECT_EQ(b.ai->waypointStart, s.start) << s.metres << " m";
        }
    }
}

TEST(EnemyBrain, WaitsTenSecondsAtAStopThenHeadsForANewWaypoint) {
    Brain b;
    b.standFromTarget(1);
    b.world.run(0.02);
    ASSERT_TRUE(b.ai->waypointStop);
    // With the arrival step this makes 9.92 s, just under the ten; the next 0.2 s carry it past.
    b.world.run(9.9);
    EXPECT_TRUE(b.ai->waypointStop) << "still waiting after 9.9 s";
    b.world.run(0.2);
    EXPECT_FALSE(b.ai->waypointStop);
    EXPECT_TRUE(b.ai->waypointStart);
    // Several steps have passed since she left the stop, so reading exactly 0 also shows that the
    // timer does not count while she is under way.
    EXPECT_FLOAT_EQ(b.ai->timer, 0);
}

TEST(EnemyBrain, ASearchStandsStillForEightSecondsThenPatrolsAgain) {
    Brain b;
    // Both flags belong to a search: one runs the eight-second timer, the other marks her as
    // searching. They are cleared together when it ends.
    b.ai->startTimerSearch = b.ai->VexmorSearching = true;
    b.world.run(7.9);
    EXPECT_TRUE(b.ai->VexmorSearching);
    EXPECT_FLOAT_EQ(b.agentSpeed(), 0) << "she stands while she searches";
    b.world.run(0.2);
    EXPECT_FALSE(b.ai->startTimerSearch);
    EXPECT_FALSE(b.ai->VexmorSearching);
    EXPECT_FLOAT_EQ(b.agentSpeed(), 1.2f);
}

TEST(EnemyBrain, TheWatchdogDrawsAFreshWaypointAfterSixtySecondsWithoutAChase) {
    Brain b;
    b.ai->vexmorHearObject = true;
    b.ai->target = b.nav(5).ref();
    b.standFromTarget(50);  // never arrives
    // The constructor's steps have already advanced this timer, so it is zeroed to make the 59.9 s
    // below exact.
    b.ai->safeTimer = 0;
    b.world.run(59.9);
    EXPECT_TRUE(b.ai->vexmorHearObject);
    b.world.run(0.2);
    EXPECT_FALSE(b.ai->vexmorHearObject) << "hearing is cleared with the fresh draw";
    // The draw restarts the timer: 60.1 s in total leaves about 0.1 on it.
    EXPECT_LT(b.ai->safeTimer, 0.2f);
}

TEST(EnemyBrain, ChaseSpeedsFollowTheDifficulty) {
    struct Case {
        int difficulty;
        float speed, playback;
    };
    // The values do not rise in order: 1 is the slowest and 0 lies between 1 and 2. A stored
    // number outside the known ones, here 9, gets the same speeds as 0.
    for (Case c : {Case{0, 4.3f, 2.0f}, {1, 3.0f, 1.5f}, {2, 5.0f, 2.7f}, {3, 7.0f, 3.3f}, {9, 4.3f, 2.0f}}) {
        SCOPED_TRACE("DiffData " + std::to_string(c.difficulty));
        Brain b(c.difficulty);
        EXPECT_FLOAT_EQ(b.ai->vexmorsVarSpeed, c.speed);
        EXPECT_FLOAT_EQ(b.ai->vexmorsAnimSpeed, c.playback);
        b.ai->seePlayer = true;
        b.world.run(0.02);
        EXPECT_TRUE(b.ai->vexmorIsFollow);
        EXPECT_EQ(b.targetName(), "Player");
        EXPECT_FLOAT_EQ(b.agentSpeed(), c.speed);
    }
}

TEST(EnemyBrain, LosesThePlayerFiveSecondsAfterSightAndSearches) {
    Brain b;
    b.ai->seePlayer = true;
    b.world.run(0.02);
    b.ai->seePlayer = false;
    // He was seen for a single step. 4.9 s later the chase must still hold, and 5.1 s later it
    // must have turned into a search.
    b.world.run(4.9);
    EXPECT_TRUE(b.ai->vexmorIsFollow);
    EXPECT_FALSE(b.ai->startTimerSearch);
    b.world.run(0.2);
    EXPECT_FALSE(b.ai->vexmorIsFollow);
    EXPECT_FALSE(b.ai->huntPlayer);
    EXPECT_TRUE(b.ai->startTimerSearch);
    EXPECT_TRUE(b.ai->VexmorSearching);
}

TEST(EnemyBrain, TheTeddyKeepsTheChaseGoingAndTurnsHerEyesRedUntilSevenSecondsAfter) {
    Brain b;
    auto eyeColour = [&b] { return b.eye->getComponent<engine::Renderer>()->material.color; };
    b.ai->playerHaveTeddy = true;
    // Eight seconds exceed the five after which an unseen player is normally lost, so the chase
    // can still be on here because of the teddy alone.
    b.world.run(8);
    EXPECT_TRUE(b.ai->vexmorIsFollow) << "no sighting, yet the chase never lapses";
    EXPECT_FLOAT_EQ(eyeColour().r, 0.612f);
    b.ai->playerHaveTeddy = false;
    b.world.run(6.9);
    EXPECT_FLOAT_EQ(eyeColour().r, 0.612f);
    b.world.run(0.2);
    EXPECT_FLOAT_EQ(eyeColour().r, 0.588f);
}

TEST(EnemyBrain, CapturesASeenPlayerStrictlyWithinTheCaptureDistance) {
    struct Case {
        const char* name;
        float metres;
        bool seen;
        // A pointer to the flag that the case switches on, so one table can cover different hiding
        // places; nullptr means he is not hiding.
        bool EnemyAIVexmor::*hiding;
        bool caught;
    };
    const Case cases[] = {
        {"seen at 3.9 m", 3.9f, true, nullptr, true},
        {"seen at exactly 4 m", 4.0f, true, nullptr, false},
        {"unseen at 1 m", 1.0f, false, nullptr, false},
        {"in a crawl hole", 2.0f, true, &EnemyAIVexmor::playerInHole, false},
        {"in the house coffin", 2.0f, true, &EnemyAIVexmor::playerHidingInCoffin, false},
        {"in the car", 2.0f, true, &EnemyAIVexmor::playerHidingInCar, false},
        // Left to the bed inspection, or she would freeze for good.
        {"under a bed", 2.0f, true, &EnemyAIVexmor::playerHidingUnderBed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brain b;
        // He is placed before the one step that follows, so the brain decides on this distance.
        // The limit is strict: 3.9 m is a capture, 4.0 m is not.
        b.playerEyeAhead(c.metres);
        if (c.hiding) b.ai->*c.hiding = true;
        b.ai->seePlayer = c.seen;
        b.world.run(0.02);
        EXPECT_EQ(b.ai->playerGetCaught, c.caught);
        EXPECT_EQ(b.ai->attackingPlayer, c.caught);
    }
}

TEST(EnemyBrain, SeenDivingUnderABedSendsHerToThatBedInsteadOfFreezingHer) {
    Brain b;
    engine::Object* bedPoint = b.world.createObject("BedTarget2");
    bedPoint->setPosition({30, 0, 0});
    b.ai->bedtargetTemp2 = bedPoint->ref();
    b.playerEyeAhead(2);
    // Two flags again: he is under a bed, and it is the second one, which makes her choose
    // bedtargetTemp2 among her bed targets.
    b.ai->playerHidingUnderBed = b.ai->hidingUnderBed2 = true;
    b.ai->seePlayer = true;
    b.world.run(0.1);
    EXPECT_FALSE(b.ai->playerGetCaught);
    EXPECT_EQ(b.targetName(), "BedTarget2");
    EXPECT_FALSE(b.ai->seePlayer) << "the bed hides him from her sight";
    EXPECT_TRUE(b.ai->vexmorIsFollow);
}

TEST(EnemyBrain, StaysUprightWithAValidRotation) {
    Brain b;
    // Pitched by 35 degrees and heading 120: the brain must remove the pitch and keep the heading
    // within one step.
    b.enemy->setEulerAngles({35, 120, 0});
    b.world.run(0.02);
    engine::Quat r = b.enemy->rotation();
    // A rotation quaternion must have length 1. Rebuilding the upright rotation from parts could
    // lose that while the angles still looked right, so the length is checked separately.
    EXPECT_NEAR(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w), 1, 1e-5f);
    EXPECT_NEAR(b.enemy->eulerAngles().y, 120, 1e-3f) << "the heading is kept";
    EXPECT_NEAR(b.enemy->up().y, 1, 1e-4f) << "she never tilts";
}
