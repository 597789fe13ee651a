/*
 * Runs the real house headless and checks how the enemy patrols, sees, hears, chases, searches and
 * captures, in several tests on all four difficulties. Most tests build an Awake, which stores the
 * difficulty, loads the scene and lets the first morning pass. A test then moves bodies or sets
 * brain fields by hand, advances the world and reads the brain back. Simulated time passes only
 * inside run and frame, so a position or flag set by a test has its effect in the next stretch of
 * time. Tests that must keep sight and capture out of the way switch the player object off.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/audio/Music.h"
#include "game/days/playerCaughtUnderBed.h"
#include "game/days/startNewDay.h"
#include "game/enemy/AnimationSpeed.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/VexmorFootstep.h"
#include "tests/game/GameFixture.h"

using engine::Vec3;

namespace {

// The house after the first morning, on a chosen difficulty.
struct Awake : House {
    explicit Awake(int difficulty) : House(engine::SettingsStore::inMemory()) {
        // Stored before load(), so the scene's components find the difficulty there when they
        // start.
        world.settings().setInt("DiffData", difficulty);
        load();
        world.run(20);
    }
    EnemyAIVexmor& brain() { return component<EnemyAIVexmor>("VexmorParent"); }
    engine::Object& enemy() { return *world.find("VexmorParent"); }
    engine::Object& player() { return *world.find("Player"); }
    // Holds her still, looking along +x from `at`, so only her eyes work.
    void freezeHerAt(Vec3 at) {
        // The brain goes off before she is moved, so it cannot steer her away during the short run
        // below.
        brain().setEnabled(false);
        enemy().setPosition(at);
        // Yaw 90 turns forward from +z to +x. That is why the sight tests use eye.x plus a
        // distance for in front of her and eye.x - 5 for behind.
        enemy().setEulerAngles({0, 90, 0});
        world.run(0.1);
    }
    // Asks for a fresh sighting: the flag is cleared first, so a true result can only come from
    // the 0.2 seconds just simulated.
    bool seesPlayerAt(Vec3 body) {
        brain().seePlayer = false;
        return stillSeesPlayerAt(body);
    }
    // Leaves seePlayer as the previous call left it, so the answer depends on what she saw before.
    // Call it after a successful seesPlayerAt to test whether sight is kept.
    bool stillSeesPlayerAt(Vec3 body) {
        player().setPosition(body);
        world.run(0.2);
        return brain().seePlayer;
    }
};

// Indexed by the DiffData value, which does not run from easiest to hardest: 0 is Normal and 1 is
// Easy.
const char* kDifficulties[] = {"Normal", "Easy", "Hard", "Extreme"};

}  // namespace

TEST(EnemyInTheHouse, PatrolsFromWaypointToWaypointAndWaitsAboutTenSecondsAtAStop) {
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(kDifficulties[d]);
        Awake h(d);
        ASSERT_TRUE(h.brain().enabled()) << "the morning wakes her";
        h.player().setActive(false);  // out of her sight, so she only patrols
        Vec3 start = h.enemy().position();
        // Until she has waited at one stop and walked on for five seconds.
        double stopBegan = -1, stop = 0, walkedOn = 0;
        bool sawHerWalk = false;  // a stop already under way when the watch begins does not count
        // Ninety simulated seconds at most. If she never completes a stop, stop stays 0 and the
        // check for ten seconds fails instead of the loop running on.
        for (int i = 0; i < 900 && walkedOn < 5; ++i) {
            h.world.run(0.1);
            ASSERT_TRUE(h.brain().target);
            // rfind with position 0 can only match at the start, so this tests for the prefix
            // "Nav".
            EXPECT_EQ(h.brain().target->name.rfind("Nav", 0), 0u) << h.brain().target->name;
            double now = h.world.time().time;
            if (stop > 0) walkedOn += 0.1;
            sawHerWalk |= !h.brain().waypointStop;
            // A stopBegan of -1 means no stop has begun. The walking flag is updated one line
            // earlier, so the clock starts at the first standing sample that follows a walking
            // one.
            if (h.brain().waypointStop && sawHerWalk && stopBegan < 0) stopBegan = now;
            if (!h.brain().waypointStop && stopBegan >= 0 && stop == 0) stop = now - stopBegan;
        }
        EXPECT_GT(engine::distance(h.enemy().position(), start), 1) << "she has walked";
        // Both ends of the stop are noticed up to one 0.1 second sample late, so the measured
        // length can be off by about 0.1 either way.
        EXPECT_NEAR(stop, 10, 0.15);
        int footfalls = 0;
        for (const auto& sound : h.rt.nullAudio()->played)
            footfalls += sound.source == "VexmorParent/VexmorBody" && sound.clip.rfind("enemyStep", 0) == 0;
        EXPECT_GT(footfalls, 8) << "her walking clip calls her footfalls";
    }
}

TEST(EnemyInTheHouse, SeesThePlayerInViewWithinTheRangeOfTheDifficulty) {
    // Worked through: 10 squared is 100, inside every range; 20 squared is 400, inside 700 and 800
    // but outside 200. Only Easy therefore expects false at twenty.
    struct Case {
        int difficulty;
        bool at10, at20;
    };
    // Squared ranges 700 / 200 / 800 / 800: twenty metres is beyond Easy's.
    for (Case c : {Case{0, true, true}, {1, true, false}, {2, true, true}, {3, true, true}}) {
        SCOPED_TRACE(kDifficulties[c.difficulty]);
        Awake h(c.difficulty);
        h.freezeHerAt({0, 0, 21});  // the yard, open gravel to the east
        // Distances count from her eye, not her feet, and the eye moves with her, so it is read
        // after freezeHerAt.
        Vec3 eye = h.world.findAny("VexmorParent/VexmorEyes")->position();
        EXPECT_EQ(h.seesPlayerAt({eye.x + 10, kStand, 21}), c.at10);
        EXPECT_EQ(h.seesPlayerAt({eye.x + 20, kStand, 21}), c.at20);
        // Five is nearer than both distances ahead, so range cannot be the reason she misses him.
        EXPECT_FALSE(h.seesPlayerAt({eye.x - 5, kStand, 21})) << "behind her";
    }
}

TEST(EnemyInTheHouse, DoesNotSeeThroughAWall) {
    // On Hard the squared range is 800, about 28 units. The spot in the hall is only 10.5 away, so
    // the wall alone must hide him.
    Awake h(2);
    h.freezeHerAt({1.5f, 0, 6.75f});  // the first bedroom, facing the hall wall
    EXPECT_TRUE(h.seesPlayerAt({7.5f, kStand, 6.75f})) << "on her side of the wall";
    EXPECT_FALSE(h.seesPlayerAt({12, kStand, 6.75f})) << "in the hall behind it";
}

TEST(EnemyInTheHouse, KeepsSightOfAPlayerWhoIsOnlyTooFarButLosesHimBehindHerOrAWall) {
    Awake h(1);  // Easy: she sees 14 m
    h.freezeHerAt({0, 0, 21});
    Vec3 eye = h.world.findAny("VexmorParent/VexmorEyes")->position();
    // This sighting has to come first, since the next line asks whether it is kept. A fresh look
    // at twenty would fail on Easy.
    ASSERT_TRUE(h.seesPlayerAt({eye.x + 10, kStand, 21}));
    EXPECT_TRUE(h.stillSeesPlayerAt({eye.x + 20, kStand, 21})) << "in the open, only too far";
    EXPECT_FALSE(h.stillSeesPlayerAt({eye.x - 5, kStand, 21})) << "behind her";

    h.freezeHerAt({1.5f, 0, 6.75f});  // the first bedroom, facing the hall wall
    // She lost him in the last check, so a new sighting is needed before the wall can take it
    // away.
    ASSERT_TRUE(h.seesPlayerAt({7.5f, kStand, 6.75f}));
    // 18 - 1.5 is 16.5 units, past her 14. Being too far does not keep the sighting alive once a
    // wall is in between.
    EXPECT_FALSE(h.stillSeesPlayerAt({18, kStand, 6.75f})) << "behind the wall, beyond her range";
}

TEST(EnemyInTheHouse, ChasesASeenPlayerAtTheChaseSpeedAndCatchesHimUpClose) {
    Awake h(0);
    // Used here only to place and turn her; the brain is switched on again before the player is
    // put nine units ahead.
    h.freezeHerAt({0, 0, 21});
    h.brain().setEnabled(true);
    h.player().setPosition({9, kStand, 21});
    h.world.run(0.3);
    EXPECT_TRUE(h.brain().vexmorIsFollow);
    EXPECT_FLOAT_EQ(h.enemy().getComponent<engine::NavMeshAgent>()->speed, 4.3f);
    // From nine units down to a capture distance of 4 at speed 4.3 takes little more than a
    // second, so five seconds is a generous limit.
    double t0 = h.world.time().time;
    while (!h.brain().playerGetCaught && h.world.time().time - t0 < 5) h.world.run(0.05);
    EXPECT_TRUE(h.brain().playerGetCaught) << "she reached him";
    EXPECT_LT(h.brain().distance, h.brain().attackDistance);
}

TEST(EnemyInTheHouse, TheGroundUnderHerSetsTheCaptureDistanceAndHerFootfalls) {
    Awake h(0);
    h.player().setActive(false);
    auto& steps = h.component<VexmorFootstep>("VexmorParent/VexmorBody");
    struct Case {
        const char* where;
        Vec3 at;
        float attackDistance;
        bool gravel;
    };
    // One house is used for the whole walk, so the order matters: the hall after the stairs shows
    // 4.5 dropping back to 4, and the gravel last shows walkGrus turning on.
    const Case walk[] = {
        {"on the stairs", {14.7f, 2.4f, 6.38f}, 4.5f, false},
        {"back in the hall", {12, 0, 12}, 4.0f, false},
        {"out on the gravel", {0, 0, 21}, 4.0f, true},
    };
    for (const Case& c : walk) {
        SCOPED_TRACE(c.where);
        h.enemy().setPosition(c.at);
        h.world.run(0.1);
        EXPECT_FLOAT_EQ(h.brain().attackDistance, c.attackDistance);
        EXPECT_EQ(steps.walkGrus, c.gravel);
    }
}

TEST(EnemyInTheHouse, EndsASearchWithAVoiceLineOrALaughLeftWhereSheStood) {
    for (bool prisoner : {false, true}) {
        SCOPED_TRACE(prisoner ? "the player locked in the cell" : "the player free");
        Awake h(0);
        h.player().setActive(false);
        auto& audio = *h.rt.nullAudio();
        // Both flags get the same value, so she is tested with a prisoner behind a closed door or
        // with neither.
        h.brain().playerInPrison = h.brain().prisondoorClosed = prisoner;
        h.brain().startTimerSearch = h.brain().VexmorSearching = true;
        // The search lasts eight seconds. Starting at 7.9, the 0.2 second run below carries the
        // timer over the end without waiting for all of it.
        h.brain().timerSearch = 7.9f;
        // Sounds from the morning are already in the list; only entries from this index on belong
        // to the end of the search.
        std::size_t before = audio.played.size();
        h.world.run(0.2);
        Vec3 stood = h.world.findAny("VexmorParent/VexmorSounds")->position();
        bool laugh = false, line = false;
        for (std::size_t i = before; i < audio.played.size(); ++i) {
            const auto& s = audio.played[i];
            // The laugh must name no source object and lie within half a unit of VexmorSounds,
            // while the voice line is known by having VexmorSounds as its source. The two checks
            // below demand exactly one of them.
            laugh |= s.clip == "enemyLaugh" && s.source.empty() && engine::distance(s.position, stood) < 0.5f;
            line |= s.source == "VexmorParent/VexmorSounds";
        }
        EXPECT_EQ(laugh, prisoner);
        EXPECT_EQ(line, !prisoner);
    }
}

TEST(EnemyInTheHouse, RunsToTheNewestNoiseAtTheChaseSpeedSearchesThereThenPatrols) {
    for (int d : {0, 3}) {
        SCOPED_TRACE(kDifficulties[d]);
        Awake h(d);
        h.player().setActive(false);
        // Lifts a piece to the given point and lets it fall; the 1.5 seconds cover the fall, the
        // noise and the replacing of an older marker.
        auto drop = [&h](const char* piece, Vec3 above) {
            h.world.find(piece)->setPosition(above);
            h.world.run(1.5);
        };
        drop("LjusstakeHall", {12, 1.8f, 4.5f});
        ASSERT_EQ(h.world.count("TempNavObjects(Clone)"), 1);
        drop("LjusstakeHall2", {12, 1.8f, 12});
        EXPECT_EQ(h.world.count("TempNavObjects(Clone)Old"), 0) << "the older marker went half a second later";
        engine::Object* marker = h.world.find("TempNavObjects(Clone)");
        ASSERT_NE(marker, nullptr);
        // The piece was let go at height 1.8, but the marker is expected on the floor beneath it.
        EXPECT_LT(engine::distance(marker->position(), {12, 0, 12}), 0.6f);

        EXPECT_TRUE(h.brain().vexmorHearObject);
        EXPECT_EQ(h.brain().target.get(), marker);
        // Compared with the brain's own field instead of a fixed number, so one check serves both
        // difficulties.
        EXPECT_FLOAT_EQ(h.enemy().getComponent<engine::NavMeshAgent>()->speed, h.brain().vexmorsVarSpeed);
        double heard = h.world.time().time;
        while (!h.brain().VexmorSearching && h.world.time().time - heard < 30) h.world.run(0.05);
        ASSERT_TRUE(h.brain().VexmorSearching) << "she got there";
        // The search may begin while she is still up to 4 units short, which is why three more
        // seconds pass before her resting place is recorded.
        EXPECT_LT(engine::distance(h.enemy().position(), marker->position()), 4);
        h.world.run(3);  // the last steps up to the marker
        Vec3 searchedAt = h.enemy().position();
        EXPECT_LT(engine::distance(searchedAt, marker->position()), 1);
        // Since the search began 3 + 4.8 = 7.8 seconds have passed, just under eight. The 0.4
        // added further down makes 8.2, just over.
        h.world.run(4.8);
        EXPECT_TRUE(h.brain().VexmorSearching) << "eight seconds of searching";
        EXPECT_LT(engine::distance(h.enemy().position(), searchedAt), 0.1f) << "she stands while she searches";
        h.world.run(0.4);
        EXPECT_FALSE(h.brain().VexmorSearching);
        EXPECT_FALSE(h.brain().vexmorHearObject);
        EXPECT_EQ(h.brain().target->name.rfind("Nav", 0), 0u) << "back on patrol";
        EXPECT_FLOAT_EQ(h.enemy().getComponent<engine::NavMeshAgent>()->speed, 1.2f);

        EXPECT_EQ(h.world.count("BearTrap(Clone)"), 0);
        // Now about 20.2 seconds after she arrived. The trap is due near 8 + 10 = 18 and the
        // tidying at 15, so both must have happened.
        h.world.run(12);
        EXPECT_EQ(h.world.count("BearTrap(Clone)"), 1) << "a trap laid ten seconds after the search";
        // Fifteen seconds after she reached the noise she tidies up what fell.
        EXPECT_EQ(h.world.count("LjusstakeHall2(Clone)"), 0);
        EXPECT_LT(engine::distance(h.world.find("LjusstakeHall2")->position(),
                                   h.world.findAny("FurnitureHomes/LjusstakeHallPos2")->position()),
                  0.05f);
    }
}

TEST(EnemyInTheHouse, SeenDivingUnderABedSheGoesToTheBedLooksUnderItAndTheDayEnds) {
    Awake h(0);
    auto& days = h.component<startNewDay>("GameController");
    h.player().setPosition({0, kStand, 5.1f});
    h.enemy().setPosition({9.3f, 0, 5.1f});
    // Yaw 270 faces -x, toward the player 9.3 units away on the same z: in view but well outside
    // the capture distance.
    h.enemy().setEulerAngles({0, 270, 0});
    h.world.run(0.15);
    ASSERT_TRUE(h.brain().vexmorIsFollow) << "she has seen him";
    // He dives under the first bed before she reaches him: his body leaves
    // the room and the bed's view takes over.
    h.player().setActive(false);
    // The flags are set by hand in place of the hide button. Both are needed: one says he is under
    // a bed, the other which bed, and so picks BedTarget1.
    h.brain().playerHidingUnderBed = h.brain().hidingUnderBed1 = true;
    h.world.run(0.1);
    EXPECT_EQ(h.brain().target->name, "BedTarget1");
    EXPECT_FALSE(h.brain().playerGetCaught) << "not caught in the open";
    double dived = h.world.time().time;
    while (!h.brain().vexmorLookUnderBed && h.world.time().time - dived < 10) h.world.run(0.05);
    ASSERT_TRUE(h.brain().vexmorLookUnderBed) << "she looks under the bed";
    EXPECT_TRUE(h.component<playerCaughtUnderBed>("GameController").running());
    EXPECT_FALSE(h.world.findAny("HUD/AllBedButtons")->activeSelf()) << "the hide buttons are gone";
    h.world.run(8);
    EXPECT_EQ(days.daysCounter, 2);
    EXPECT_FALSE(h.brain().vexmorLookUnderBed || h.brain().playerHidingUnderBed || h.brain().hidingUnderBed1);
}

TEST(EnemyInTheHouse, HoldingTheTeddyStartsTheAlarmMusicUntilSevenSecondsAfter) {
    Awake h(0);
    h.player().setActive(false);
    auto& music = h.component<fadeUpDownTeddyMusic>("Sounds/TeddyMusic");
    h.brain().playerHaveTeddy = true;
    h.world.run(2);
    EXPECT_TRUE(music.startFade);
    EXPECT_GT(h.component<engine::AudioSource>("Sounds/TeddyMusic").volume, 0.2f);
    h.brain().playerHaveTeddy = false;
    // 6.9 seconds is just short of the seven and the next 0.2 goes just past, so the pair pins the
    // delay from both sides.
    h.world.run(6.9);
    EXPECT_TRUE(music.startFade);
    h.world.run(0.2);
    EXPECT_FALSE(music.startFade);
}

TEST(EnemyInTheHouse, AnimationSpeedSetsTheDefaultClipsPlaybackOnce) {
    House h(engine::SettingsStore::inMemory());
    h.load();
    engine::Object& figure = *h.world.findAny("VexmorParent/VexmorBody");
    auto* anim = figure.getComponent<engine::Animation>();
    ASSERT_EQ(anim->defaultClip, "idle");
    auto* speed = figure.addComponent<AnimationSpeed>();
    // The target and speed are filled in before the frame below, in which the component applies
    // them.
    speed->animationTarget = engine::Ref<engine::Animation>(figure.slot(), anim);
    speed->speed = 0.5f;
    h.world.frame(engine::World::kHeadlessFrame);
    EXPECT_FLOAT_EQ(anim->state("idle")->speed, 0.5f);
    EXPECT_FLOAT_EQ(anim->state("Walk")->speed, 1) << "only the default clip";
}

TEST(EnemyInTheHouse, CatchesAPlayerStandingInFrontOfHerWithinTheCaptureDistanceOnEveryFloor) {
    struct Spot {
        const char* where;
        Vec3 her;
        float yaw;  // she looks along it, and he stands that way from her eyes
    };
    const Spot spots[] = {
        {"cellar corridor", {15, -4.5f, 8.625f}, 90},
        {"hall", {12, 0, 1}, 0},
        {"second bedroom", {19.5f, 4.5f, 12}, 90},
        {"attic", {17, 9, 3}, 0},
    };
    // Each spot and difficulty first shows 4.1 is too far, then one distance that is
    // near enough; the distances turn round so each floor and difficulty meets all four.
    const float nearEnough[] = {1.5f, 2.5f, 3.2f, 3.9f};
    for (int d = 0; d < 4; ++d)
        for (int f = 0; f < 4; ++f) {
            const Spot& s = spots[f];
            // Shifts the list by one for each floor and difficulty: d = 1 and f = 3 give index 0,
            // so 1.5. Over the sixteen pairs each floor and each difficulty gets all four
            // distances once.
            float near = nearEnough[(d + f) % 4];
            SCOPED_TRACE(std::string(kDifficulties[d]) + ", " + s.where);
            // A new house for each pair, so a capture in one cannot carry over into the next.
            Awake h(d);
            // Her feet stay put so the distance is the one asked for; her eyes and brain work.
            h.enemy().getComponent<engine::NavMeshAgent>()->setEnabled(false);
            h.enemy().setPosition(s.her);
            h.enemy().setEulerAngles({0, s.yaw, 0});
            h.world.run(0.05);
            // The capture distance runs from eye to eye, and her eyes are at his height.
            Vec3 eye = h.world.findAny("VexmorParent/VexmorEyes")->position();
            // Measures along her forward direction from the eye but takes his height from the
            // floor she stands on: in the cellar -4.5 + 1.455 = -3.045.
            auto standAt = [&](float units) {
                Vec3 at = eye + h.enemy().forward() * units;
                h.player().setPosition({at.x, s.her.y + kStand, at.z});
                h.world.run(2);
            };
            // The far distance comes first because a capture would spoil it. 4.1 and the largest
            // near distance, 3.9, lie closely on both sides of the capture distance of 4.
            standAt(4.1f);
            // Shows that distance, not a missed sighting, is what spares him at 4.1.
            EXPECT_TRUE(h.brain().seePlayer) << "in her view";
            EXPECT_FALSE(h.brain().playerGetCaught) << "at 4.1";
            standAt(near);
            EXPECT_TRUE(h.brain().playerGetCaught) << "at " << near;
        }
}
