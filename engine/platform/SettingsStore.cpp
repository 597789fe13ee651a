/*
 * Holds int and string settings in memory and mirrors them to one JSON file. Opening creates the
 * directory, sweeps leftovers of dead writers and parses the file into the two maps; after that
 * every set changes a map and rewrites the whole document through a temporary file, a sync and a
 * rename. An empty m_file switches saving off, which is how an in-memory store works and how a bad
 * file that could not be moved away stays untouched. Load failures and the first failed save are
 * reported through warn().
 */
#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// save() writes this number and parseSettingsText accepts no other, so after a change here load()
// moves existing files aside and starts empty.
constexpr int kFormatVersion = 1;

using IntMap = std::map<std::string, int>;
using StringMap = std::map<std::string, std::string>;

std::string errnoText(int err) {
    return std::system_category().message(err);
}

// Built by appending: g++ 12 warns falsely (-Wrestrict) on "literal" + temporary.
std::string quoted(const fs::path& p) {
    std::string q = "'";
    q += p.string();
    q += '\'';
    return q;
}

enum class ReadResult { Ok, Missing, Failed };

// Appends to `out`, which may hold part of the file after Failed. Missing is kept apart from
// Failed so that load() treats a first run as an empty store without a warning.
ReadResult readFile(const fs::path& path, std::string& out, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT) return ReadResult::Missing;
        error = errnoText(err);
        return ReadResult::Failed;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errnoText(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Ok;
}

// A JSON float such as 3.0 is neither kind and is refused. 2147483648 arrives as unsigned and is
// one over the limit; -5 takes the signed branch.
bool fitsInt32(const json& v) {
    // The parser stores non-negative numbers as unsigned, so check both kinds.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max());
    if (v.is_number_integer()) {
        auto n = v.get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    }
    return false;
}

}  // namespace

// Fills local maps first and hands them over at the end, so a failure leaves the caller's maps as
// they were, while success replaces them whole. A missing "ints" or "strings" counts as empty.
std::string parseSettingsText(const std::string& text, IntMap& intsOut, StringMap& stringsOut) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        return e.what();
    }
    if (!doc.is_object()) return "top level is not an object";
    auto version = doc.find("version");
    // The type test is needed because 1.0 would compare equal to 1.
    if (version == doc.end() || !version->is_number_integer() || *version != kFormatVersion)
        return "missing or unsupported \"version\"";

    IntMap ints;
    if (auto it = doc.find("ints"); it != doc.end()) {
        if (!it->is_object()) return "\"ints\" is not an object";
        for (const auto& item : it->items()) {
            // Must come before get<int>(), which converts without a range check.
            if (!fitsInt32(item.value())) return "int \"" + item.key() + "\" is not a 32-bit integer";
            ints[item.key()] = item.value().get<int>();
        }
    }
    StringMap strings;
    if (auto it = doc.find("strings"); it != doc.end()) {
        if (!it->is_object()) return "\"strings\" is not an object";
        for (const auto& item : it->items()) {
            if (!item.value().is_string()) return "string \"" + item.key() + "\" is not a string";
            strings[item.key()] = item.value().get<std::string>();
        }
    }
    intsOut = std::move(ints);
    stringsOut = std::move(strings);
    return {};
}

namespace {

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Keeps the unreadable file under a fresh name so nothing is lost.
bool moveAside(const fs::path& file, fs::path& dest, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + utcStamp();
    dest = base;
    std::error_code ec;
    // rename() would replace an existing file, and the stamp only resolves seconds, so a taken
    // name tries -1, -2 and so on. symlink_status does not follow links, so a dangling link counts
    // as taken too.
    for (int n = 1; fs::exists(fs::symlink_status(dest, ec)); ++n) dest = base + "-" + std::to_string(n);
    if (::rename(file.c_str(), dest.c_str()) != 0) {
        error = errnoText(errno);
        return false;
    }
    return true;
}

// write() may take only part: of 10 bytes with 4 accepted, the next call starts at offset 4 with 6
// left. On false, errno still tells the caller why.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Returns why the write failed, or empty on success. The target is either the
// old file or the complete new one, never a partial write.
std::string writeAtomically(const fs::path& path, const std::string& text) {
    // Same directory as the target, so the rename stays within one file system. The process id
    // keeps two running copies apart and is what writerOf() reads back.
    fs::path tmp = path;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        // Copied first, since building the message may change errno.
        int err = errno;
        return "cannot create " + quoted(tmp) + ": " + errnoText(err);
    }

    std::string error;
    // The data must be on disk before the rename; otherwise a crash could leave the real name
    // pointing at an incomplete file.
    if (!writeAll(fd, text))
        error = "write failed: " + errnoText(errno);
    else if (::fsync(fd) != 0)
        error = "fsync failed: " + errnoText(errno);
    if (::close(fd) != 0 && error.empty()) error = "close failed: " + errnoText(errno);
    if (error.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        error = "cannot replace " + quoted(path) + ": " + errnoText(err);
    }
    if (!error.empty()) {
        ::unlink(tmp.c_str());
        return error;
    }

    // The rename only survives a crash once the directory entry is on disk too.
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    // The new file is already in place here, so an error from this point means its survival of a
    // crash is uncertain, not that the old content remains.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        int err = errno;
        return "cannot open directory " + quoted(dir) + ": " + errnoText(err);
    }
    if (::fsync(dirFd) != 0) error = "fsync of directory failed: " + errnoText(errno);
    ::close(dirFd);
    return error;
}

// The process id a temporary file of ours is named after, or 0 if the name
// is not "<file>.tmp-<pid>".
pid_t writerOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    long long pid = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        // Bounds pid before the next digit. With a 32-bit pid_t the bound is 214748364, so the
        // result is at most 2147483649, which fits long long and is refused at the end.
        if (name[i] < '0' || name[i] > '9' || pid > std::numeric_limits<pid_t>::max() / 10) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// A writer killed between creating its temporary file and renaming it
// leaves the file behind. Those of dead writers go; a live one (another
// copy of the game writing now) keeps its own.
void removeStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        pid_t pid = writerOf(it->path().filename().string(), prefix);
        if (pid == 0 || pid == ::getpid()) continue;
        // Signal 0 delivers nothing and only tests for the process. Only ESRCH proves it gone;
        // EPERM means it runs under another user, so its file stays.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : m_file(std::move(file)) {}

SettingsStore SettingsStore::inMemory() {
    return SettingsStore(fs::path());
}

SettingsStore SettingsStore::open(const fs::path& dir) {
    std::error_code ec;
    // A failure here shows up as a save warning on the first set.
    fs::create_directories(dir, ec);
    SettingsStore store(dir / "settings.json");
    removeStaleTemporaries(store.m_file);
    store.load();
    return store;
}

fs::path SettingsStore::defaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "vexmor";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "vexmor";
    return "./vexmor-data";
}

int SettingsStore::getInt(const std::string& key, int def) const {
    auto it = m_ints.find(key);
    return it == m_ints.end() ? def : it->second;
}

// With a file behind the store, each call rewrites and syncs all of it, even for an unchanged
// value, so this is too costly for per-frame use.
void SettingsStore::setInt(const std::string& key, int value) {
    m_ints[key] = value;
    save();
}

std::string SettingsStore::getString(const std::string& key, const std::string& def) const {
    auto it = m_strings.find(key);
    return it == m_strings.end() ? def : it->second;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    m_strings[key] = value;
    save();
}

bool SettingsStore::hasKey(const std::string& key) const {
    return m_ints.count(key) != 0 || m_strings.count(key) != 0;
}

void SettingsStore::load() {
    std::string text, why;
    switch (readFile(m_file, text, why)) {
        case ReadResult::Missing:
            return;
        case ReadResult::Ok:
            // On bad text the maps stay empty and `why` holds the reason, which the recovery below
            // shares with a failed read.
            why = parseSettingsText(text, m_ints, m_strings);
            if (why.empty()) return;
            break;
        case ReadResult::Failed:
            break;
    }
    fs::path aside;
    std::string moveError;
    if (moveAside(m_file, aside, moveError)) {
        warn("settings file " + quoted(m_file) + " is unreadable (" + why + "); moved it to " + quoted(aside) +
             " and started with empty settings");
    } else {
        warn("settings file " + quoted(m_file) + " is unreadable (" + why + ") and could not be moved aside (" +
             moveError + "); started with empty settings that will not be saved");
        // Comes after the warning, which still needs the path; from here on save() returns at
        // once.
        m_file.clear();
    }
}

void SettingsStore::save() {
    if (m_file.empty()) return;
    std::string error;
    try {
        json doc = {{"version", kFormatVersion}, {"ints", m_ints}, {"strings", m_strings}};
        error = writeAtomically(m_file, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    } catch (const std::exception& e) {
        error = e.what();
    }
    // A later success does not reset the flag, so further saves are still tried but fail silently.
    if (!error.empty() && !m_saveFailed) {
        m_saveFailed = true;
        warn("could not save settings to " + quoted(m_file) + " (" + error +
             "); further failures will not be reported");
    }
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
// turn into a space.
void SettingsStore::warn(std::string message) {
    // Keep it to one line whatever bytes the file or key contained.
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    m_warning = "warning: " + message;
    std::fwrite(m_warning.data(), 1, m_warning.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace engine
