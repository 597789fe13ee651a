// The bot in the real house: its first morning, the machines with her away, and whole games with her hunting.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "tests/game/GameFixture.h"

namespace {

const char* const kDifficulties[] = {"Normal", "Easy", "Hard", "Extreme"};

// One game of the bot's: its difficulty and seed, and the locks it must open.
struct BotGame {
    int difficulty;
    std::uint64_t seed;
    std::vector<std::string> locks = {};  ///< every lock the difficulty puts on the door, and the safe
};

void PrintTo(const BotGame& g, std::ostream* os) { *os << kDifficulties[g.difficulty] << " seed " << g.seed; }

// "NormalSeed2" and the like.
std::string gameName(const testing::TestParamInfo<BotGame>& i) {
    return std::string(kDifficulties[i.param.difficulty]) + "Seed" + std::to_string(i.param.seed);
}

void expectOpened(const autoplay::Outcome& o, const BotGame& g, const std::string& log) {
    std::vector<std::string> opened = o.opened, expected = g.locks;
    std::sort(opened.begin(), opened.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(opened, expected) << log;
}

bool onTheFirstDay(const std::string& log, const std::string& event) {
    auto at = log.find(event);
    if (at == std::string::npos) return false;
    auto line = log.rfind('\n', at);
    return log.compare(line == std::string::npos ? 0 : line + 1, 7, "[day 1 ") == 0;
}

class BotFirstDay : public testing::TestWithParam<BotGame> {};

TEST_P(BotFirstDay, TakesTheCuttersOnTheFirstMorning) {
    const BotGame c = GetParam();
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
                         testing::Values(BotGame{0, 1}, BotGame{0, 2}, BotGame{1, 1}, BotGame{1, 2}, BotGame{2, 1},
                                         BotGame{2, 2}, BotGame{3, 1}, BotGame{3, 2}),
                         gameName);

class BotWithHerAway : public testing::TestWithParam<BotGame> {};

// Her brain asleep and her body far outside: he works the guillotine for the
// safe's key and winds the well for the padlock's, opens every lock and walks out.
TEST_P(BotWithHerAway, WorksTheMachinesAndEscapesOnTheFirstDay) {
    const BotGame c = GetParam();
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
    expectOpened(o, c, log.str());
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
                         testing::Values(BotGame{0, 2, kNormal}, BotGame{0, 3, kNormal}, BotGame{1, 2, kEasy}, BotGame{1, 3, kEasy},
                                         BotGame{2, 2, kHard}, BotGame{2, 4, kHard}, BotGame{3, 2, kExtreme},
                                         BotGame{3, 3, kExtreme}),
                         gameName);

class BotWithHerHunting : public testing::TestWithParam<BotGame> {};

// The real game, her brain on: he keeps out of her sight, hides when she
// comes, spreads the locks over the days (they stay open) and walks out
// before the last day is over.
TEST_P(BotWithHerHunting, EscapesWithinTheDaysAllowed) {
    const BotGame c = GetParam();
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
    expectOpened(o, c, log.str());
}

INSTANTIATE_TEST_SUITE_P(EveryDifficulty, BotWithHerHunting,
                         testing::Values(BotGame{0, 3, kNormal}, BotGame{0, 13, kNormal}, BotGame{1, 3, kEasy},
                                         BotGame{1, 4, kEasy}, BotGame{2, 2, kHard}, BotGame{2, 38, kHard},
                                         BotGame{3, 38, kExtreme}, BotGame{3, 197, kExtreme}),
                         gameName);

}  // namespace
