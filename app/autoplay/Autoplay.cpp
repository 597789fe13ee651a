/*
 * Lets a bot play one game and records it as a replay. The settings go into both the replay and
 * the runtime before the scene loads, then bot and recorder take turns: the bot sets the controls
 * and the recorder runs the frame with them.
 */
#include "app/autoplay/Autoplay.h"

#include <cinttypes>
#include <cstdio>

#include "engine/core/Runtime.h"

namespace autoplay {

namespace {
constexpr const char* kDifficulties[] = {"Normal", "Easy", "Hard", "Extreme"};
}

std::vector<std::pair<std::string, int>> startingSettings(const Game& game) {
    // The remainder keeps randomNR between 1 and 5: seed 1 gives 2, seed 5 gives 1.
    return {{"DiffData", game.difficulty},
            {"twoLocksOnOff", 0},
            {"randomNR", static_cast<int>(1 + game.seed % 5)},
            {"slideData", 150},
            {"fogOnOff", 0}};
}

Outcome play(engine::Runtime& runtime, const Game& game, engine::Replay& replay, std::ostream& log) {
    replay.settings = startingSettings(game);
    replay.scene = "Scene";
    for (auto& [key, value] : replay.settings) runtime.settings().setInt(key, value);
    runtime.world().loadSceneNow(replay.scene);

    engine::InputRecorder controls(runtime, replay);
    Bot bot(runtime.world(), controls, log);
    // Minutes to frames at 60 a second: 40 minutes are 144000 frames.
    const auto limit = static_cast<long long>(game.longestMinutes * 60 * 60);
    while (!bot.finished() && controls.frames() < limit) {
        bot.step();
        controls.frame();
        if (game.afterFrame && !game.afterFrame()) break;
    }
    controls.finish();

    const Outcome& o = bot.outcome();
    const char* name = game.difficulty >= 0 && game.difficulty < 4 ? kDifficulties[game.difficulty] : "?";
    // Sixteen hex digits and the terminating zero.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, replay.hash);
    log << "summary: " << name << ", seed " << game.seed << ": "
        << (o.escaped    ? "escaped"
            : o.gameOver ? "game over"
                         : "still inside")
        << " on day " << o.days << ", " << o.captures << " captures, " << o.itemsTaken << " items taken, "
        << o.locksOpened << " locks opened, " << controls.frames() / 60 << " s of play, state hash " << hash << "\n";
    // Returned by value, as the bot that holds it ends here.
    return o;
}

}  // namespace autoplay
