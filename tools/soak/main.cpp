// Plays whole game days in the house headless with random (seeded) stick,
// look and touches, game after game, cycling the difficulties. A day ends
// when she catches the player, or, after the day limit, through the game's
// own end of the day (counted apart as "forced"). Reports days, captures
// and object counts, and fails when the objects at a morning outgrow those
// of the game's first morning: nothing may pile up from day to day.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <streambuf>
#include <string>
#include <string_view>

#include "engine/core/FieldAccess.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/days/endDay.h"
#include "game/days/startNewDay.h"
#include "game/registerComponents.h"

namespace {

constexpr double kEndDayLimit = 60;    // seconds a day may take to end once asked to
constexpr double kGameOverLimit = 30;  // seconds the game-over sequence may take to leave

struct Options {
    int days = 200;
    unsigned seed = 1;
    double dayLimit = 60;  // seconds from a morning's start until the soak ends the day
    int difficulty = -1;   // -1: each game the next one
    int slack = 8;         // objects a morning may have over the game's first
};

// The game's own debug lines, one per day, would drown the report.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// A thumb and a finger that never rest: the stick and the look swipe change
// every so often, and now and then a finger taps somewhere on the screen.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : m_random(seed) {}

    void play(engine::World& world, engine::Input& input, double now) {
        if (m_tapUp) {
            input.feedTouch(0, engine::TouchPhase::Ended, m_tapX, m_tapY);
            m_tapUp = false;
        }
        if (now < m_next) return;
        m_next = now + span(0.2, 2.0);
        input.setAxis("Horizontal", span(-1, 1));
        input.setAxis("Vertical", span(-0.3, 1));
        input.setAxis("Mouse X", span(-1, 1) * (coin(0.5) ? 1.0 : 0.0));
        input.setAxis("Mouse Y", span(-0.3, 0.3) * (coin(0.2) ? 1.0 : 0.0));
        if (coin(0.3)) {
            m_tapX = static_cast<float>(span(0, input.screenWidth));
            m_tapY = static_cast<float>(span(0, input.screenHeight));
            if (onOptionsButton(world, input)) return;
            input.feedTouch(0, engine::TouchPhase::Began, m_tapX, m_tapY);
            m_tapUp = true;
        }
    }

private:
    // The options button pauses the game, and a paused day never ends: the
    // soak plays days, not the menus.
    bool onOptionsButton(engine::World& world, const engine::Input& input) const {
        engine::Object* button = world.findPath("HUD/OptionButton");
        auto* picture = button && button->active() ? button->getComponent<engine::Graphic>() : nullptr;
        return picture && picture->hitTest(m_tapX, m_tapY, input.screenWidth, input.screenHeight);
    }

    double span(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_random); }
    bool coin(double p) { return std::bernoulli_distribution(p)(m_random); }

    std::mt19937 m_random;
    double m_next = 0;
    bool m_tapUp = false;
    float m_tapX = 0, m_tapY = 0;
};

std::map<std::string, int> countByName(const engine::World& world) {
    std::map<std::string, int> counts;
    for (const auto& o : world.objects()) ++counts[o->name];
    return counts;
}

// What a morning holds more of than the first one did, for the report.
std::string grown(const std::map<std::string, int>& first, const std::map<std::string, int>& now) {
    std::string out;
    for (const auto& [name, n] : now) {
        auto it = first.find(name);
        int before = it == first.end() ? 0 : it->second;
        if (n > before) out += " \"" + name + "\" " + std::to_string(before) + "->" + std::to_string(n);
    }
    return out;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view a = argv[i];
        const char* v = argv[i + 1];
        if (a == "--days")
            o.days = std::atoi(v);
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--day-limit")
            o.dayLimit = std::atof(v);
        else if (a == "--difficulty")
            o.difficulty = std::atoi(v);
        else
            return false;
    }
    return argc % 2 == 1 && o.days > 0 && o.dayLimit > 0 && o.difficulty >= -1 && o.difficulty <= 3;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: vexmor_soak [--days N] [--seed N] [--day-limit SECONDS] [--difficulty 0-3]\n");
        return 2;
    }
    NullBuffer quiet;
    struct Restore {
        std::streambuf* old;
        ~Restore() { std::clog.rdbuf(old); }  // before the buffer goes
    } restore{std::clog.rdbuf(&quiet)};

    engine::Runtime::Options ro;
    ro.seed = o.seed;
    ro.registerComponents = game::registerComponents;
    engine::Runtime rt(engine::SettingsStore::inMemory(), std::move(ro));
    engine::World& world = rt.world();
    world.setScenesDirectory(std::filesystem::path(VEXMOR_SOURCE_DIR) / "scenes");
    RandomPlayer player(o.seed);

    int days = 0, captures = 0, forced = 0, escapes = 0, games = 0, failures = 0, stuck = 0;
    std::size_t largest = 0;
    while (days < o.days && failures == 0) {
        int difficulty = o.difficulty >= 0 ? o.difficulty : games % 4;
        rt.settings().setInt("DiffData", difficulty);
        world.loadSceneNow("Scene");
        ++games;
        std::size_t firstMorning = 0;
        std::map<std::string, int> firstNames;
        float day = 0;
        double dayStart = 0;
        bool forcing = false, over = false;
        double clock = 0;  // unscaled: a paused game must not stop the limits
        // A game ends when the house is left: the game over, or an escape.
        while (world.activeScene() == "Scene" && days < o.days) {
            player.play(world, rt.input(), clock);
            world.frame(engine::World::kHeadlessFrame);
            clock += engine::World::kHeadlessFrame;
            largest = std::max(largest, world.objects().size());
            auto* days_ = world.findComponent<startNewDay>();
            auto* end = world.findComponent<endDay>();
            if (!days_ || !end) break;
            if (days_->daysCounter != day && !over) {
                // The day counted on: the last day has ended.
                if (day > 0) {
                    ++days;
                    forcing ? ++forced : ++captures;
                }
                day = days_->daysCounter;
                dayStart = clock;
                forcing = false;
                // Past the last day the game-over sequence plays and leaves the house.
                over = day >= 7 || (day >= 6 && !days_->allaTavelbitarOnPlace);
                if (over) continue;
                std::size_t now = world.objects().size();
                if (firstMorning == 0) {
                    firstMorning = now;
                    firstNames = countByName(world);
                }
                if (now > firstMorning + static_cast<std::size_t>(o.slack)) {
                    std::fprintf(stderr, "game %d day %g: %zu objects at the morning, %zu at the first; more of:%s\n",
                                 games, day, now, firstMorning, grown(firstNames, countByName(world)).c_str());
                    ++failures;
                }
            }
            if (over && clock - dayStart > kGameOverLimit) {
                ++stuck;  // the game over did not leave the house: start the next game here
                break;
            }
            if (!over && clock - dayStart > o.dayLimit + kEndDayLimit) {
                std::fprintf(stderr, "game %d day %g: the day did not end (end of day %s, time scale %g)\n", games, day,
                             end->enDayStart ? "running"
                             : forcing       ? "asked for, refused"
                                             : "never asked for",
                             world.time().timeScale);
                ++failures;
                break;
            }
            if (!over && !forcing && !end->enDayStart && clock - dayStart > o.dayLimit) {
                forcing = true;
                engine::callMethod(*end, "EndDay");
            }
        }
        if (!over && day > 0 && world.activeScene() != "Scene") {
            ++days;  // left the house mid-day: an escape
            ++escapes;
        }
    }
    std::printf(
        "%d days in %d games: %d ended by a capture, %d forced after %.0f s, %d escapes; "
        "%d game overs stayed in the house (new game started by the soak); "
        "largest object count %zu; %s\n",
        days, games, captures, forced, o.dayLimit, escapes, stuck, largest, failures ? "FAILED" : "nothing piled up");
    return failures ? 1 : 0;
}
