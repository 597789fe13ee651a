// Proves the settings store crash-safe: a child process writes the store in
// a loop and is killed with SIGKILL at random moments; after each kill the
// store is opened as the next start would open it and must read, with each
// key holding the value it had before the interrupted write or after it,
// and no temporary file of the dead writer left behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/platform/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// Written in this order, each set a whole save: a kill leaves the first
// few at a round's new value and the rest at the one before.
constexpr std::array<const char*, 5> kIntKeys{"DiffData", "fogOnOff", "musikOnOff", "slideData", "randomNR"};
constexpr const char* kStringKey = "round";

struct Options {
    int kills = 1000;
    unsigned seed = 1;
    int maxDelayMs = 20;
    fs::path dir;
};

[[noreturn]] void writeForever(const fs::path& dir) {
    auto store = engine::SettingsStore::open(dir);
    // The key written last holds the last round that was finished.
    for (int round = std::atoi(store.getString(kStringKey, "0").c_str()) + 1;; ++round) {
        for (const char* key : kIntKeys) store.setInt(key, round);
        store.setString(kStringKey, std::to_string(round));
    }
}

// The values in write order, or why the store is not one a writer could leave.
std::string readState(const fs::path& dir, std::vector<int>& values) {
    auto store = engine::SettingsStore::open(dir);
    if (!store.warning().empty()) return store.warning();
    values.clear();
    for (const char* key : kIntKeys) values.push_back(store.getInt(key));
    std::string text = store.getString(kStringKey, "0");
    char* end = nullptr;
    long round = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return "\"round\" holds \"" + text + "\"";
    values.push_back(static_cast<int>(round));
    return {};
}

// Every key holds the old or the new value of the round being written:
// the keys written first are a round ahead of the rest, by one at most, and
// nothing went back from what the last check saw.
std::string checkState(const std::vector<int>& now, const std::vector<int>& before) {
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] < before[i]) return "a key went back";
        if (i > 0 && (now[i] > now[i - 1] || now[0] - now[i] > 1)) return "keys are not one write apart";
    }
    return {};
}

std::vector<std::string> leftovers(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "settings.json") names.push_back(e.path().filename().string());
    return names;
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (a == "--kills")
            o.kills = std::atoi(v);
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        else if (a == "--max-delay-ms")
            o.maxDelayMs = std::atoi(v);
        else if (a == "--dir")
            o.dir = v;
        else
            return false;
    }
    return o.kills > 0 && o.maxDelayMs > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: vexmor_storekill [--kills N] [--seed N] [--max-delay-ms N] [--dir DIR]\n");
        return 2;
    }
    bool ownDir = o.dir.empty();
    if (ownDir) o.dir = fs::temp_directory_path() / ("vexmor-storekill-" + std::to_string(::getpid()));
    fs::remove_all(o.dir);
    fs::create_directories(o.dir);

    std::mt19937 random(o.seed);
    std::uniform_int_distribution<int> delayUs(0, o.maxDelayMs * 1000);
    std::vector<int> before(kIntKeys.size() + 1, 0), now;
    int interrupted = 0, failures = 0;
    for (int kill = 1; kill <= o.kills && failures == 0; ++kill) {
        pid_t writer = ::fork();
        if (writer < 0) {
            std::perror("fork");
            return 2;
        }
        if (writer == 0) writeForever(o.dir);
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);

        if (fs::exists(o.dir / ("settings.json.tmp-" + std::to_string(writer)))) ++interrupted;
        std::string why = readState(o.dir, now);
        if (why.empty()) why = checkState(now, before);
        if (why.empty() && !leftovers(o.dir).empty()) why = "left behind: " + leftovers(o.dir).front();
        if (!why.empty()) {
            std::fprintf(stderr, "kill %d: %s\n", kill, why.c_str());
            ++failures;
        }
        before = now;
    }
    std::printf(
        "%d kills, %d during a write (temporary file left, removed at the next start), last round %d, %d bad stores\n",
        o.kills, interrupted, before[0], failures);
    if (ownDir && failures == 0) fs::remove_all(o.dir);  // a bad store stays for a look
    return failures == 0 ? 0 : 1;
}
