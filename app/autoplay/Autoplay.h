#pragma once
#include <cstdint>
#include <functional>
#include <ostream>

#include "app/autoplay/Bot.h"
#include "engine/input/Replay.h"

namespace engine {
class Runtime;
}

namespace autoplay {

struct Game {
    int difficulty = 0;                ///< "DiffData": 0 Normal, 1 Easy, 2 Hard, 3 Extreme
    std::uint64_t seed = 1;            ///< also picks the placement group of the items
    double longestMinutes = 40;        ///< of game time; a bot still inside then has lost
    std::function<bool()> afterFrame;  ///< run after each frame (a window's pace); false stops the game
};

/// The settings a bot game starts from: a fresh game of that difficulty.
std::vector<std::pair<std::string, int>> startingSettings(const Game& game);

/// Plays one game in the house, from its first morning until the escape,
/// the game over or the time limit, recording every input into `replay`
/// (whose seed must be the runtime's). Prints each event and a summary.
Outcome play(engine::Runtime& runtime, const Game& game, engine::Replay& replay, std::ostream& log);

}  // namespace autoplay
