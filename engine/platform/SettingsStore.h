#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

/// Persisted settings: 32-bit ints and strings under case-sensitive keys.
/// Ints and strings are separate namespaces, so reading an int from a key that
/// only holds a string gives the default. A file-backed store rewrites its
/// whole file atomically and durably on every set.
class SettingsStore {
public:
    /// A store with no file behind it; nothing is ever saved.
    static SettingsStore inMemory();
    /// Loads `dir / "settings.json"`, creating `dir` if needed. A missing file
    /// gives an empty store. A file that cannot be read or understood is renamed
    /// to `settings.json.corrupt-<UTC time>`, reported via warning(), and the
    /// store starts empty. Temporary files left by writers that died while
    /// saving (`settings.json.tmp-<pid>` of a process that is gone) are removed.
    static SettingsStore open(const std::filesystem::path& dir);
    /// `$XDG_DATA_HOME/vexmor`, else `$HOME/.local/share/vexmor`, else
    /// `./vexmor-data`; empty variables count as unset.
    static std::filesystem::path defaultDirectory();

    SettingsStore(SettingsStore&&) = default;
    SettingsStore& operator=(SettingsStore&&) = default;
    // Two copies would each rewrite the same file and drop each other's changes.
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The int stored under `key`, or `def` if there is none.
    int getInt(const std::string& key, int def = 0) const;
    /// Stores the value and saves. Never throws on a failed save: the value is
    /// kept in memory and the first failure is reported on stderr.
    void setInt(const std::string& key, int value);
    /// The string stored under `key`, or `def` if there is none.
    std::string getString(const std::string& key, const std::string& def = "") const;
    /// Stores the value and saves, like setInt. Invalid UTF-8 is saved with
    /// replacement characters so the file stays valid JSON.
    void setString(const std::string& key, const std::string& value);
    /// True if `key` holds an int or a string.
    bool hasKey(const std::string& key) const;

    /// The last warning this store printed on stderr, or empty if none.
    const std::string& warning() const { return m_warning; }
    /// The backing file; empty for an in-memory store, or when an unreadable
    /// file could not be moved aside (so it is never overwritten).
    const std::filesystem::path& filePath() const { return m_file; }

private:
    explicit SettingsStore(std::filesystem::path file);
    void load();
    void save();
    void warn(std::string message);

    std::filesystem::path m_file;
    std::map<std::string, int> m_ints;
    std::map<std::string, std::string> m_strings;
    std::string m_warning;
    bool m_saveFailed = false;  // only the first failed save warns
};

/// Reads the text of a settings file. Returns why it is not one, or empty;
/// the maps are only filled when the whole text is valid.
std::string parseSettingsText(const std::string& text, std::map<std::string, int>& ints,
                              std::map<std::string, std::string>& strings);

}  // namespace engine
