// The bot in the real house: how far it gets on its first day, on every difficulty.
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay/Autoplay.h"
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
