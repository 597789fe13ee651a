// The bot in the real house: its first morning, the machines with her away, and whole games with her hunting.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "tests/game/GameFixture.h"

namespace {

// "NormalSeed2" and the like, for any case with a difficulty and a seed.
template <class Case>
std::string gameName(const testing::TestParamInfo<Case>& i) {
    const char* names[] = {"Normal", "Easy", "Hard", "Extreme"};
    return std::string(names[i.param.difficulty]) + "Seed" + std::to_string(i.param.seed);
}

struct FirstDay {
    int difficulty;
    std::uint64_t seed;
};

bool onTheFirstDay(const std::string& log, const std::string& event) {
    auto at = log.find(event);
    if (at == std::string::npos) return false;
    auto line = log.rfind('\n', at);
    return log.compare(line == std::string::npos ? 0 : line + 1, 7, "[day 1 ") == 0;
}

class BotFirstDay : public testing::TestWithParam<FirstDay> {};

TEST_P(BotFirstDay, TakesTheCuttersOnTheFirstMorning) {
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
    EXPECT_NE(log.str().find("summary: "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, BotFirstDay,
                         testing::Values(FirstDay{0, 1}, FirstDay{0, 2}, FirstDay{1, 1}, FirstDay{1, 2}, FirstDay{2, 1},
                                         FirstDay{2, 2}, FirstDay{3, 1}, FirstDay{3, 2}),
                         gameName<FirstDay>);

struct Keys {
    int difficulty;
    std::uint64_t seed;
    std::vector<std::string> locks;  ///< every lock the difficulty puts on the door, and the safe
};

class BotWithHerAway : public testing::TestWithParam<Keys> {};

// Her brain asleep and her body far outside: he works the guillotine for the
// safe's key and winds the well for the padlock's, opens every lock and walks out.
TEST_P(BotWithHerAway, WorksTheMachinesAndEscapesOnTheFirstDay) {
    const Keys c = GetParam();
    House h(engine::SettingsStore::inMemory(), c.seed);
    autoplay::Game game;
    game.difficulty = c.difficulty;
    game.seed = c.seed;
    game.longestMinutes = 10;
    game.afterFrame = [&] {
        engine::Object* her = h.world.find("VexmorParent");
        if (!her) return true;  // the end scene
        if (auto* brain = her->getComponent("EnemyAIVexmor")) brain->setEnabled(false);
        her->setPosition({-40, 0, 60});
        return true;
    };
    engine::Replay replay;
    std::ostringstream log;
    autoplay::Outcome o = autoplay::play(h.rt, game, replay, log);
    EXPECT_TRUE(o.escaped) << log.str();
    EXPECT_EQ(o.days, 1);
    EXPECT_EQ(o.captures, 0);
    EXPECT_EQ(h.world.activeScene(), "EndScene");
    std::vector<std::string> opened = o.opened, expected = c.locks;
    std::sort(opened.begin(), opened.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected) << log.str();
    for (const char* step : {"lays the melon in the giljocutarea", "works the giljotinspak", "took the safekey",
                             "lays the brunnsvev in the brunn", "took the hanglockkey"})
        EXPECT_NE(log.str().find(step), std::string::npos) << step << "\n" << log.str();
}

const std::vector<std::string> kNormal = {"bluekabel", "bluekabelcellar", "dpadlock", "hanglock", "planka", "safedoor"};
const std::vector<std::string> kEasy = kNormal;  // the code padlock comes later in the day
const std::vector<std::string> kHard = {"bluekabel", "bluekabelcellar", "batteryholder", "dpadlock",
                                        "hanglock",  "planka",          "safedoor"};
const std::vector<std::string> kExtreme = {"bluekabel", "bluekabelcellar", "batteryholder", "spak",
                                           "dpadlock",  "hanglock",        "planka",        "safedoor"};

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, BotWithHerAway,
                         testing::Values(Keys{0, 2, kNormal}, Keys{0, 3, kNormal}, Keys{1, 2, kEasy}, Keys{1, 3, kEasy},
                                         Keys{2, 2, kHard}, Keys{2, 4, kHard}, Keys{3, 2, kExtreme},
                                         Keys{3, 3, kExtreme}),
                         gameName<Keys>);

struct Escape {
    int difficulty;
    std::uint64_t seed;
    std::vector<std::string> locks;
};

class BotWithHerHunting : public testing::TestWithParam<Escape> {};

// The real game, her brain on: he keeps out of her sight, hides when she
// comes, spreads the locks over the days (they stay open) and walks out
// before the last day is over.
TEST_P(BotWithHerHunting, EscapesWithinTheDaysAllowed) {
    const Escape c = GetParam();
    House h(engine::SettingsStore::inMemory(), c.seed);
    autoplay::Game game;
    game.difficulty = c.difficulty;
    game.seed = c.seed;
    game.longestMinutes = 70;  // her hunting, a careful escape on Extreme takes an hour
    engine::Replay replay;
    std::ostringstream log;
    autoplay::Outcome o = autoplay::play(h.rt, game, replay, log);
    EXPECT_TRUE(o.escaped) << log.str();
    EXPECT_EQ(h.world.activeScene(), "EndScene");
    EXPECT_LE(o.days, 5);  // the fifth day is the last without the picture pieces
    EXPECT_EQ(o.captures, o.days - 1);
    std::vector<std::string> opened = o.opened, expected = c.locks;
    std::sort(opened.begin(), opened.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected) << log.str();
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, BotWithHerHunting,
                         testing::Values(Escape{0, 8, kNormal}, Escape{0, 12, kNormal}, Escape{1, 3, kEasy},
                                         Escape{1, 9, kEasy}, Escape{2, 17, kHard}, Escape{2, 32, kHard},
                                         Escape{3, 13, kExtreme}, Escape{3, 28, kExtreme}),
                         gameName<Escape>);

}  // namespace
