/*
 * Checks a store of ints and strings kept in settings.json: its defaults, the exact file layout,
 * what survives reopening, and how it copes with damaged files and failed writes. Disk tests get a
 * directory of their own, prepare files in it, call open and then compare values, the warning and
 * the directory listing. Setters write through at once, so the file can be inspected while the
 * store is still open. Trouble with the file is reported through warning() and a line on stderr,
 * not by an exception.
 */
#include "engine/platform/SettingsStore.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// The store's file in a test directory.
fs::path storeFile(const TempDir& d) { return d.path / "settings.json"; }

// Binary mode and a stream copy keep every byte, zeros and newlines included. A file that cannot
// be opened reads as an empty string, so a comparison with non-empty text also proves that the
// file exists.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces any old content. The stream closes on return, so the bytes are in place before the next
// open reads them.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Directory iteration has no fixed order, so the names are sorted to compare with a literal list.
// Subdirectories are listed too, but not entered.
std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Calling rfind with position 0 can match only at the start of the name, which makes it a prefix
// test.
std::vector<fs::path> corruptFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

// The whole name must match: eight digits, T, six digits, Z, and optionally a dash with a number,
// which leaves room for several files with the same stamp.
bool matchesCorruptName(const fs::path& p) {
    static const std::regex name(R"(settings\.json\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
    return std::regex_match(p.filename().string(), name);
}

// Has to equal the name the store itself uses for its temporary in this process. The failed-write
// tests block saving by putting a directory here, and would block nothing if the two names drifted
// apart.
fs::path tempPathFor(const TempDir& dir) {
    return dir.path / ("settings.json.tmp-" + std::to_string(::getpid()));
}

}  // namespace

TEST(SettingsStore, AbsentKeysReadZeroOrTheGivenDefault) {
    auto store = SettingsStore::inMemory();
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getInt("missing", 7), 7);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_EQ(store.getString("missing", "fallback"), "fallback");
    // Also shows that the reads above, with and without a default, did not create the key.
    EXPECT_FALSE(store.hasKey("missing"));
    EXPECT_TRUE(store.warning().empty());
}

TEST(SettingsStore, KeysAreCaseSensitiveAndIntsAndStringsDoNotMix) {
    auto store = SettingsStore::inMemory();
    store.setInt("Volume", 5);
    store.setString("name", "ada");

    EXPECT_EQ(store.getInt("Volume"), 5);
    EXPECT_EQ(store.getInt("volume", -1), -1);
    EXPECT_FALSE(store.hasKey("volume"));
    // A key of the other type counts as absent, so the caller's default of 9 comes back instead of
    // a conversion or an error.
    EXPECT_EQ(store.getInt("name", 9), 9);
    EXPECT_EQ(store.getString("Volume", "none"), "none");
    EXPECT_TRUE(store.hasKey("name"));
    EXPECT_TRUE(store.hasKey("Volume"));

    store.setInt("Volume", -3);
    EXPECT_EQ(store.getInt("Volume"), -3);
}

TEST(SettingsStore, OpeningAnEmptyDirectoryIsSilentAndCreatesNoFile) {
    TempDir dir;
    const fs::path nested = dir.path / "a" / "b";
    testing::internal::CaptureStderr();
    // Neither "a" nor "b" exists yet: open creates both levels, but leaves the file itself to the
    // first write.
    auto store = SettingsStore::open(nested);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.warning().empty());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(entries(nested).empty());
}

TEST(SettingsStore, ValuesPersistAcrossOpen) {
    TempDir dir;
    {
        // This store is gone before the second one opens, so the values read later can only come
        // from the file.
        auto store = SettingsStore::open(dir.path);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setInt("zero", 0);
        store.setString("empty", "");
        store.setString("tricky", "quote \" slash \\ newline \n tab \t");
        store.setString("unicode", "h\xC3\xA9llo \xE2\x9C\x93");
        // Ints and strings live in separate maps, so one key may hold a value of each type and
        // neither replaces the other.
        store.setInt("both", 4);
        store.setString("both", "four");
    }
    testing::internal::CaptureStderr();
    auto store = SettingsStore::open(dir.path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(store.warning().empty());
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    // The default of 1 tells a stored 0 from a missing key. The "x" given for "empty" below does
    // the same for an empty string.
    EXPECT_EQ(store.getInt("zero", 1), 0);
    EXPECT_TRUE(store.hasKey("empty"));
    EXPECT_EQ(store.getString("empty", "x"), "");
    EXPECT_EQ(store.getString("tricky"), "quote \" slash \\ newline \n tab \t");
    EXPECT_EQ(store.getString("unicode"), "h\xC3\xA9llo \xE2\x9C\x93");
    EXPECT_EQ(store.getInt("both"), 4);
    EXPECT_EQ(store.getString("both"), "four");
}

TEST(SettingsStore, FileIsSortedPrettyPrintedJson) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path);
    store.setInt("b", 2);
    store.setInt("a", -1);
    store.setString("name", "x");
    // An exact comparison of bytes: "b" was set before "a" but is printed after it, the indent is
    // two spaces, and a newline ends the file.
    EXPECT_EQ(readBytes(storeFile(dir)),
              "{\n"
              "  \"ints\": {\n"
              "    \"a\": -1,\n"
              "    \"b\": 2\n"
              "  },\n"
              "  \"strings\": {\n"
              "    \"name\": \"x\"\n"
              "  },\n"
              "  \"version\": 1\n"
              "}\n");
}

TEST(SettingsStore, WritesLeaveNoTemporaryFilesBehind) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path);
    for (int i = 0; i < 5; ++i) store.setInt("n", i);
    store.setString("s", "v");
    // Six writes went by way of a temporary file, and none may remain next to the result.
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"settings.json"});
}

TEST(SettingsStore, OpenRemovesTemporariesOfDeadWritersOnly) {
    TempDir dir;
    // A writer that is gone: a child that has exited and been reaped.
    pid_t dead = ::fork();
    // The child leaves with _exit so that it does not flush output buffers or run exit handlers
    // inherited from the test process.
    if (dead == 0) ::_exit(0);
    // Stops if fork returned -1. The wait that follows matters as well: until it is reaped, an
    // exited child still occupies its process id and would look alive.
    ASSERT_GT(dead, 0);
    ::waitpid(dead, nullptr, 0);
    const std::string deadTemp = "settings.json.tmp-" + std::to_string(dead);
    // The parent process is still running, so its id stands for another live writer.
    const std::string liveTemp = "settings.json.tmp-" + std::to_string(::getppid());
    const std::string ownTemp = "settings.json.tmp-" + std::to_string(::getpid());
    // The last three names must not be taken for the store's temporaries: "12x" is not wholly a
    // number, one has no number at all, and one belongs to another file.
    for (const std::string& name : {deadTemp, liveTemp, ownTemp, std::string("settings.json.tmp-12x"),
                                    std::string("settings.json.tmp-"), std::string("other.json.tmp-1")})
        writeBytes(dir.path / name, "{");
    writeBytes(storeFile(dir), R"({"version": 1, "ints": {"a": 7}})");

    auto store = SettingsStore::open(dir.path);

    EXPECT_EQ(store.getInt("a"), 7);
    EXPECT_TRUE(store.warning().empty()) << store.warning();
    // Everything written above except deadTemp.
    std::vector<std::string> expected{"other.json.tmp-1", "settings.json", "settings.json.tmp-",
                                      "settings.json.tmp-12x", liveTemp, ownTemp};
    // The order of the two live names depends on their ids, compared as text: 1200 sorts before
    // 999.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(dir.path), expected);
}

TEST(SettingsStore, InvalidUtf8DoesNotStopSaving) {
    TempDir dir;
    {
        auto store = SettingsStore::open(dir.path);
        // The literal is split because a hex escape takes in as many hex digits as follow, and "b"
        // is one. The byte FF cannot occur in valid UTF-8.
        EXPECT_NO_THROW(store.setString("bad", "a\xFF" "b"));
        EXPECT_EQ(store.getString("bad"), "a\xFF" "b");
        EXPECT_TRUE(store.warning().empty());
    }
    auto store = SettingsStore::open(dir.path);
    EXPECT_TRUE(store.warning().empty());
    // Only the key's presence is checked after reopening. The exact bytes are promised in memory,
    // not in the file.
    EXPECT_TRUE(store.hasKey("bad"));
}

TEST(SettingsStore, WellFormedFilesLoadWithoutWarning) {
    struct Case {
        const char* name;
        const char* text;
        // Empty means that the key "a" must be absent after loading.
        std::optional<int> a;
    };
    // The two limits are the last values accepted. One step beyond either of them is refused in
    // the next test.
    const Case cases[] = {
        {"version only", R"({"version":1})", std::nullopt},
        {"empty maps", R"({"version":1,"ints":{},"strings":{}})", std::nullopt},
        {"lowest int", R"({"version":1,"ints":{"a":-2147483648}})", INT_MIN},
        {"highest int", R"({"version":1,"ints":{"a":2147483647}})", INT_MAX},
        {"unknown keys ignored", R"({"version":1,"extra":[true],"ints":{"a":3}})", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(storeFile(dir), c.text);
        auto store = SettingsStore::open(dir.path);
        EXPECT_TRUE(store.warning().empty()) << store.warning();
        EXPECT_EQ(store.hasKey("a"), c.a.has_value());
        if (c.a) {
            EXPECT_EQ(store.getInt("a"), *c.a);
        }
        EXPECT_TRUE(corruptFiles(dir.path).empty());
        EXPECT_TRUE(fs::exists(storeFile(dir)));
    }
}

TEST(SettingsStore, UnreadableFileIsMovedAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        // A std::string with an explicit length, because the garbage case begins with a zero byte
        // that would end a C string: three odd bytes, seven letters and a newline make 11.
        std::string bytes;
        const char* reason;  // expected somewhere in the warning
    };
    // Many rows pair a valid "a" with a broken neighbour, so a loader that kept the good half
    // would be caught by the hasKey check. The row without a version also has a bad int, yet the
    // warning must speak of the version.
    const Case cases[] = {
        {"garbage bytes", std::string("\x00\xFF\xFEgarbage\n", 11), "parse"},
        {"empty file", "", "parse"},
        {"truncated json", R"({"version":1,"ints":{"a":1,"b":)", "parse"},
        {"top level array", "[1,2]", "object"},
        {"no version", R"({"ints":{"a":"x"}})", "version"},
        {"future version", R"({"version":2,"ints":{"a":1}})", "version"},
        {"int holding a string", R"({"version":1,"ints":{"a":1,"b":"x"}})", "\"b\""},
        {"ints not an object", R"({"version":1,"ints":[1]})", "ints"},
        {"string holding a number", R"({"version":1,"ints":{"a":1},"strings":{"s":3}})", "\"s\""},
        {"int above range", R"({"version":1,"ints":{"a":1,"b":2147483648}})", "\"b\""},
        {"int below range", R"({"version":1,"ints":{"a":1,"b":-2147483649}})", "\"b\""},
        {"fractional int", R"({"version":1,"ints":{"a":1,"b":1.5}})", "\"b\""},
        {"boolean int", R"({"version":1,"ints":{"a":1,"b":true}})", "\"b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(storeFile(dir), c.bytes);

        testing::internal::CaptureStderr();
        auto store = SettingsStore::open(dir.path);
        const std::string err = testing::internal::GetCapturedStderr();

        // Nothing from a partly valid file may leak into the store.
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_FALSE(fs::exists(storeFile(dir)));
        auto moved = corruptFiles(dir.path);
        // Must stop the test on failure, since moved[0] is read below.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(matchesCorruptName(moved[0])) << moved[0];
        EXPECT_EQ(readBytes(moved[0]), c.bytes);

        const std::string& w = store.warning();
        EXPECT_NE(w.find(storeFile(dir).string()), std::string::npos) << w;
        EXPECT_NE(w.find(moved[0].string()), std::string::npos) << w;
        EXPECT_NE(w.find(c.reason), std::string::npos) << w;
        // Standard error carries the warning and a newline, nothing more.
        EXPECT_EQ(err, w + "\n");

        // The store is usable afterwards and the kept copy is left alone.
        store.setInt("a", 5);
        // A second store reads the value back, proving that the write reached the disk and not
        // just memory.
        EXPECT_EQ(SettingsStore::open(dir.path).getInt("a"), 5);
        EXPECT_EQ(readBytes(moved[0]), c.bytes);
    }
}

TEST(SettingsStore, EveryCorruptFileIsKeptUnderItsOwnName) {
    TempDir dir;
    testing::internal::CaptureStderr();
    // These opens can fall within the same second, so a time stamp alone would not keep the three
    // names apart.
    for (const char* bytes : {"first", "second", "third"}) {
        writeBytes(storeFile(dir), bytes);
        (void)SettingsStore::open(dir.path);
    }
    testing::internal::GetCapturedStderr();

    auto moved = corruptFiles(dir.path);
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const auto& p : moved) {
        EXPECT_TRUE(matchesCorruptName(p)) << p;
        contents.push_back(readBytes(p));
    }
    // Name order need not follow the order of creation, so the contents are sorted before
    // comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(SettingsStore, DirectoryInPlaceOfTheFileIsMovedAside) {
    TempDir dir;
    fs::create_directory(storeFile(dir));
    // The content shows later that the directory was moved whole, not emptied or deleted.
    writeBytes(storeFile(dir) / "inside", "keep me");

    testing::internal::CaptureStderr();
    auto store = SettingsStore::open(dir.path);
    testing::internal::GetCapturedStderr();

    EXPECT_FALSE(store.warning().empty());
    auto moved = corruptFiles(dir.path);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readBytes(moved[0] / "inside"), "keep me");

    store.setInt("a", 1);
    EXPECT_EQ(SettingsStore::open(dir.path).getInt("a"), 1);
}

TEST(SettingsStore, FailedWriteKeepsOldFileAndUpdatesMemory) {
    // Both failures hold as root, unlike permission bits.
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> breakWrites;
        std::function<void(const TempDir&, const std::string& before)> checkDisk;
    };
    // The first case fails before settings.json is touched, because the temporary cannot be
    // written. The second fails at the last step, because a file cannot be renamed over a
    // directory.
    const Case cases[] = {
        {"temp path taken by a directory",
         [](const TempDir& d) { fs::create_directory(tempPathFor(d)); },
         [](const TempDir& d, const std::string& before) {
             EXPECT_EQ(readBytes(storeFile(d)), before);
             // Disk and memory differ by now: a fresh store reads the old 1, while the one that
             // failed to save answers 2.
             EXPECT_EQ(SettingsStore::open(d.path).getInt("a"), 1);
             // Not ours to delete.
             EXPECT_TRUE(fs::is_directory(tempPathFor(d)));
         }},
        {"target replaced by a non-empty directory",
         [](const TempDir& d) {
             fs::remove(storeFile(d));
             fs::create_directory(storeFile(d));
             writeBytes(storeFile(d) / "inside", "x");
         },
         [](const TempDir& d, const std::string&) {
             EXPECT_EQ(readBytes(storeFile(d) / "inside"), "x");
             // Here the temporary was the store's own, so it has to be cleaned up after the failed
             // rename.
             EXPECT_FALSE(fs::exists(tempPathFor(d)));
             EXPECT_EQ(entries(d.path), std::vector<std::string>{"settings.json"});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        auto store = SettingsStore::open(dir.path);
        store.setInt("a", 1);
        // Taken after one good write and before the sabotage, so checkDisk knows what must have
        // survived.
        const std::string before = readBytes(storeFile(dir));
        c.breakWrites(dir);

        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(store.setInt("a", 2));
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(store.getInt("a"), 2);
        EXPECT_NE(store.warning().find(storeFile(dir).string()), std::string::npos) << store.warning();
        EXPECT_EQ(err, store.warning() + "\n");
        c.checkDisk(dir, before);
    }
}

TEST(SettingsStore, OnlyTheFirstFailedWriteWarns) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path);
    fs::create_directory(tempPathFor(dir));

    testing::internal::CaptureStderr();
    store.setInt("a", 1);
    store.setInt("a", 2);
    store.setString("s", "x");
    const std::string err = testing::internal::GetCapturedStderr();

    // Each warning ends with a newline, so one newline for three failed writes means one warning.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(store.getInt("a"), 2);
    EXPECT_EQ(store.getString("s"), "x");
}

TEST(SettingsStore, DefaultDirectoryPrefersXdgThenHome) {
    struct Env {
        std::optional<std::string> xdg, home;
    };
    // An empty optional removes the variable, while an empty string sets it to nothing. The cases
    // need both.
    auto apply = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    // Copies the text at once, because a later setenv may invalidate the pointer from getenv.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const Env original{saved("XDG_DATA_HOME"), saved("HOME")};

    struct Case {
        Env env;
        fs::path expected;
    };
    // An empty XDG_DATA_HOME counts as unset. With HOME empty or missing too, the path becomes
    // relative to the working directory.
    const Case cases[] = {
        {{"/xdg", "/home/u"}, "/xdg/vexmor"},
        {{"", "/home/u"}, "/home/u/.local/share/vexmor"},
        {{std::nullopt, "/home/u"}, "/home/u/.local/share/vexmor"},
        {{std::nullopt, ""}, "./vexmor-data"},
        {{std::nullopt, std::nullopt}, "./vexmor-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.string());
        apply("XDG_DATA_HOME", c.env.xdg);
        apply("HOME", c.env.home);
        EXPECT_EQ(SettingsStore::defaultDirectory(), c.expected);
    }
    // The environment is shared by the whole process, so later tests would otherwise see the last
    // case's values.
    apply("XDG_DATA_HOME", original.xdg);
    apply("HOME", original.home);
}
