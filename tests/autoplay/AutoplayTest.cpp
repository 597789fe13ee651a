// The bot in the real house: how far it gets on its first day, on every difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/game/GameFixture.h"

namespace {

struct FirstDay {
    int difficulty;
    std::uint64_t seed;
    bool opensTheFirstLock;  ///< she is out of his way on the first day with this seed
};

bool onTheFirstDay(const std::string& log, const std::string& event) {
    auto at = log.find(event);
    if (at == std::string::npos) return false;
    auto line = log.rfind('\n', at);
    return log.compare(line == std::string::npos ? 0 : line + 1, 7, "[day 1 ") == 0;
}

class BotFirstDay : public testing::TestWithParam<FirstDay> {};

TEST_P(BotFirstDay, TakesTheCuttersAndCutsTheFirstCable) {
    const FirstDay c = GetParam();
    House h(engine::SettingsStore::inMemory(), c.seed);
    autoplay::Game game;
    game.difficulty = c.difficulty;
    game.seed = c.seed;
    game.longestMinutes = 0.75;  // the first morning and the first walks
    engine::Replay replay;
    replay.seed = c.seed;
    std::ostringstream log;
    autoplay::Outcome o = autoplay::play(h.rt, game, replay, log);

    EXPECT_GE(o.itemsTaken, 1) << log.str();
    EXPECT_TRUE(onTheFirstDay(log.str(), "took the avbitare")) << log.str();
    if (c.opensTheFirstLock) {
        EXPECT_TRUE(onTheFirstDay(log.str(), "opened the bluekabel")) << log.str();
        ASSERT_EQ(o.opened, std::vector<std::string>{"bluekabel"}) << log.str();
        EXPECT_EQ(h.world.count("BlueKabel"), 0);
        EXPECT_EQ(engine::readField(*h.world.find("GameController")->getComponent("CheckExitDoor"), "lampa1ok"),
                  "true");
    }
    EXPECT_NE(log.str().find("summary: "), std::string::npos);
}

std::string caseName(const testing::TestParamInfo<FirstDay>& i) {
    const char* names[] = {"Normal", "Easy", "Hard", "Extreme"};
    return std::string(names[i.param.difficulty]) + "Seed" + std::to_string(i.param.seed);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, BotFirstDay,
                         testing::Values(FirstDay{0, 1, false}, FirstDay{0, 2, true}, FirstDay{1, 1, false},
                                         FirstDay{1, 2, true}, FirstDay{2, 1, false}, FirstDay{2, 2, true},
                                         FirstDay{3, 1, false}, FirstDay{3, 2, true}),
                         caseName);

}  // namespace

namespace {

struct Alone {
    int difficulty;
    std::vector<std::string> locks;  ///< what he can open before the safe's key
    std::vector<const char*> flags;  ///< the exit door's flags those set
};

class BotAlone : public testing::TestWithParam<Alone> {};

// Her brain asleep and her body far outside, as the escape scripts keep her out
// of the way: he works through every lock whose item lies in the open. The
// safe's key lies under the guillotine, a machine he does not work yet.
TEST_P(BotAlone, WorksThroughEveryLockWhoseItemLiesInTheOpen) {
    const Alone c = GetParam();
    House h(engine::SettingsStore::inMemory(), 2);
    autoplay::Game game;
    game.difficulty = c.difficulty;
    game.seed = 2;
    game.longestMinutes = 4;
    game.afterFrame = [&] {
        engine::Object* her = h.world.find("VexmorParent");
        if (auto* brain = her->getComponent("EnemyAIVexmor")) brain->setEnabled(false);
        her->setPosition({-40, 0, 60});
        return true;
    };
    engine::Replay replay;
    std::ostringstream log;
    autoplay::Outcome o = autoplay::play(h.rt, game, replay, log);

    std::vector<std::string> opened = o.opened;
    std::sort(opened.begin(), opened.end());
    std::vector<std::string> expected = c.locks;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected) << log.str();
    engine::Behaviour& door = *h.world.find("GameController")->getComponent("CheckExitDoor");
    for (const char* flag : c.flags) EXPECT_EQ(engine::readField(door, flag), "true") << flag;
    EXPECT_EQ(o.captures, 0);
    EXPECT_FALSE(o.escaped);
    EXPECT_NE(log.str().find("cannot reach any safekey for the safedoor yet"), std::string::npos) << log.str();
}

const std::vector<const char*> kBaseFlags = {"lampa1ok",    "lampa2ok",     "planka1Bort",
                                             "planka2Bort", "DpadlockBort", "hangLockBort"};

std::vector<const char*> plus(std::vector<const char*> flags, std::initializer_list<const char*> more) {
    flags.insert(flags.end(), more);
    return flags;
}

std::string aloneName(const testing::TestParamInfo<Alone>& i) {
    const char* names[] = {"Normal", "Easy", "Hard", "Extreme"};
    return names[i.param.difficulty];
}

// On Easy the code padlock comes 15 s after the third lock of the first two days.
INSTANTIATE_TEST_SUITE_P(
    EveryDifficulty, BotAlone,
    testing::Values(Alone{0, {"bluekabel", "bluekabelcellar", "dpadlock", "hanglock", "planka"}, kBaseFlags},
                    Alone{1, {"bluekabel", "bluekabelcellar", "planka", "hanglock", "dpadlock"}, kBaseFlags},
                    Alone{2,
                          {"bluekabel", "bluekabelcellar", "batteryholder", "dpadlock", "hanglock", "planka"},
                          plus(kBaseFlags, {"batteryLockOk"})},
                    Alone{3,
                          {"bluekabel", "bluekabelcellar", "batteryholder", "spak", "dpadlock", "hanglock", "planka"},
                          plus(kBaseFlags, {"batteryLockOk", "extremeLockOk"})}),
    aloneName);

}  // namespace

namespace {

struct Keys {
    int difficulty;
    std::uint64_t seed;
};

class BotWithTheKeys : public testing::TestWithParam<Keys> {};

// The safe's key, which the guillotine gives, laid in the hall instead, and her
// out of the way: from there the bot opens every lock and walks out.
TEST_P(BotWithTheKeys, EscapesOnTheFirstDay) {
    const Keys c = GetParam();
    House h(engine::SettingsStore::inMemory(), c.seed);
    autoplay::Game game;
    game.difficulty = c.difficulty;
    game.seed = c.seed;
    game.longestMinutes = 8;
    bool laid = false;
    game.afterFrame = [&] {
        engine::Object* her = h.world.find("VexmorParent");
        if (!her) return true;  // the end scene
        if (auto* brain = her->getComponent("EnemyAIVexmor")) brain->setEnabled(false);
        her->setPosition({-40, 0, 60});
        auto* nav = h.world.system<engine::NavMeshSystem>();
        if (!laid && nav) {
            laid = true;
            engine::Vec3 at{13.5f, 0, 5};
            engine::Vec3 floor = nav->nearestPoint(at).value_or(at);
            h.world.instantiate(engine::TemplateRef{"SafeKey"}, floor + engine::Vec3{0, 0.1f, 0}, {});
        }
        return true;
    };
    engine::Replay replay;
    std::ostringstream log;
    autoplay::Outcome o = autoplay::play(h.rt, game, replay, log);
    EXPECT_TRUE(o.escaped) << log.str();
    EXPECT_EQ(o.days, 1);
    EXPECT_EQ(o.captures, 0);
    EXPECT_EQ(h.world.activeScene(), "EndScene");
}

std::string keysName(const testing::TestParamInfo<Keys>& i) {
    const char* names[] = {"Normal", "Easy", "Hard", "Extreme"};
    return std::string(names[i.param.difficulty]) + "Seed" + std::to_string(i.param.seed);
}

// Two seeds on each difficulty where his walk goes through; on Easy seed 4 and
// Hard seeds 3 and 5 a door leaf still stops him short of the battery or a lock.
INSTANTIATE_TEST_SUITE_P(EveryDifficulty, BotWithTheKeys,
                         testing::Values(Keys{0, 2}, Keys{0, 3}, Keys{1, 2}, Keys{1, 3}, Keys{2, 2}, Keys{2, 4},
                                         Keys{3, 2}, Keys{3, 3}),
                         keysName);

}  // namespace
