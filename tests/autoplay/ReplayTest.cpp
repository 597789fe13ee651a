// Recording a bot's game and playing it again without the bot.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/autoplay/Autoplay.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateHash.h"
#include "engine/input/Replay.h"
#include "tests/game/GameFixture.h"

namespace {

// The first morning and a walk: long enough that the stick, the look and a door were used.
engine::Replay recordShortGame(std::ostringstream& log) {
    // The same seed goes to the house, the bot's game and the replay. replayed() builds its house
    // from the replay's seed alone, so a different number here would start the second run from
    // another house.
    House h(engine::SettingsStore::inMemory(), 7);
    autoplay::Game game;
    game.seed = 7;
    // One minute is 3600 frames at 60 frames a second, the count the test below asks for.
    game.longestMinutes = 1.0;
    engine::Replay replay;
    replay.seed = 7;
    // The bot's outcome is dropped: the tests need only the inputs, frame count and hash that end
    // up in the replay.
    autoplay::play(h.rt, game, replay, log);
    return replay;
}

// Builds a second house with fresh in-memory settings, so nothing carries over from the recorded
// run except what the replay itself holds, and returns the hash that playing its inputs gives.
std::uint64_t replayed(const engine::Replay& r) {
    House h(engine::SettingsStore::inMemory(), r.seed);
    return engine::play(h.rt, r);
}

TEST(Replay, AReplayEndsInTheHashOfTheRunItRecorded) {
    std::ostringstream log;
    engine::Replay r = recordShortGame(log);
    ASSERT_EQ(r.frames, 3600);
    // A nearly empty recording would make the comparison of hashes below prove little, so the test
    // stops here.
    ASSERT_GT(r.events.size(), 20u) << log.str();

    // Through the file and back, as --record and --replay pass it.
    std::stringstream file;
    r.write(file);
    std::string error;
    auto back = engine::Replay::read(file, "game.rep", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->events.size(), r.events.size());
    EXPECT_EQ(replayed(*back), r.hash);

    // The hash answers to the inputs: a slower first step of the stick ends elsewhere.
    auto step = std::find_if(back->events.begin(), back->events.end(),
                             [](const engine::InputEvent& e) { return e.axis == "Vertical" && e.value > 0; });
    // The step is written through on the next line, which must not happen with the end iterator.
    ASSERT_NE(step, back->events.end());
    // Only the copy read back from the file is changed; r still holds the hash of the unchanged
    // run.
    step->value *= 0.5f;
    EXPECT_NE(replayed(*back), r.hash);
}

// Every escape ends in the same end scene: the hash must tell the ways apart.
TEST(Replay, TwoRunsThatPartWaysAndMeetAgainEndInOtherHashes) {
    // Walks for three hash intervals. The walker is away from just after half an interval until
    // just before the second one ends, so it is displaced at frame kEvery and home again at frame
    // 2 * kEvery. A hash of the last frame alone would miss the detour.
    auto run = [](float detour) {
        engine::Runtime rt(engine::SettingsStore::inMemory());
        engine::Object* walker = rt.world().createObject("Walker");
        engine::RunHash hash;
        for (long long f = 1; f <= 3 * engine::RunHash::kEvery; ++f) {
            const bool away = f > engine::RunHash::kEvery / 2 && f < 2 * engine::RunHash::kEvery;
            walker->setPosition({away ? detour : 0.0f, 0, 0});
            hash.afterFrame(f, rt.world());
        }
        EXPECT_EQ(walker->position().x, 0.0f);
        return std::pair{hash.finish(rt.world()), engine::hashTransforms(rt.world())};
    };
    // The detour is run twice so that the differing hash is shown to be repeatable, and not a
    // value that changes from run to run.
    auto straight = run(0), roundabout = run(3), again = run(3);
    EXPECT_EQ(straight.second, roundabout.second) << "both end in the same place";
    EXPECT_NE(straight.first, roundabout.first);
    EXPECT_EQ(roundabout.first, again.first);
}

TEST(Replay, ABadFileNamesTheLineAndWhatWasExpected) {
    const std::string head = "vexmor-replay 2\nseed 3\nsetting DiffData 2\nscene Scene\n";
    struct Case {
        std::string text, error;
    } cases[] = {
        {"a replay\n", "r.rep:1: expected \"vexmor-replay 2\""},
        {head + "axis 5 0.5 Vertical\n", "r.rep:5: expected \"end FRAMES HASH\": the recording stops early"},
        {head + "axis 5 fast Vertical\nend 10 0000000000000001\n",
         "r.rep:5: expected \"axis FRAME VALUE NAME\" after the scene line, frames in order"},
        {head + "axis 9 1 Vertical\naxis 4 1 Vertical\nend 10 0000000000000001\n",
         "r.rep:6: expected \"axis FRAME VALUE NAME\" after the scene line, frames in order"},
        {head + "touch 5 0 pressed 10 10\nend 10 0000000000000001\n",
         "r.rep:5: expected \"touch FRAME FINGER began|moved|stationary|ended|canceled X Y\" after the scene line, "
         "frames in order"},
        {head + "end 10 123\n", "r.rep:5: expected \"end FRAMES HASH\" (16 hex digits) after the last input"},
        {head + "axis 12 1 Vertical\nend 10 0000000000000001\n",
         "r.rep:6: expected \"end FRAMES HASH\" (16 hex digits) after the last input"},
        {head + "end 10 0000000000000001\naxis 12 1 Vertical\n", "r.rep:6: expected nothing after \"end\""},
        {"vexmor-replay 2\nscene Scene\nsetting DiffData 2\n",
         "r.rep:3: expected \"setting KEY INT\" before the scene line"},
        {head + "jump 3\n", "r.rep:5: expected seed, setting, scene, axis, touch or end, got \"jump\""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        std::string error;
        EXPECT_FALSE(engine::Replay::read(in, "r.rep", error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // The accepted file covers what the bad ones leave out: an axis name with a space, a negative
    // value, a fractional touch position and a hash with letters, where ff is 255.
    std::istringstream good(head + "axis 0 -0.25 Mouse X\ntouch 3 1 ended 640.5 20\nend 10 00000000000000ff\n");
    std::string error;
    auto r = engine::Replay::read(good, "r.rep", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 3u);
    EXPECT_EQ(r->settings.at(0), (std::pair<std::string, int>{"DiffData", 2}));
    EXPECT_EQ(r->events.at(0).axis, "Mouse X");
    EXPECT_FLOAT_EQ(r->events.at(0).value, -0.25f);
    EXPECT_EQ(r->events.at(1).touch.phase, engine::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(r->events.at(1).touch.x, 640.5f);
    EXPECT_EQ(r->frames, 10);
    EXPECT_EQ(r->hash, 0xffu);
}

}  // namespace
