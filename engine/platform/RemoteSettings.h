#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Behaviour;

/// Settings fetched over HTTP or HTTPS from a service, for values the game
/// must be able to change without a new release. The service answers a GET
/// on its address with a JSON object of string and whole-number values.
///
/// A fetch runs on a worker thread; its outcome is applied on the main thread
/// at the end of a frame, so a slow or dead service never holds a frame up.
/// Only a good answer replaces the values: a failed, timed-out, oversized or
/// malformed one keeps the last good values.
class RemoteSettings : public WorldSystem {
public:
    struct Options {
        /// "http://host[:port][/path]" or "https://..."; empty: never fetch.
        std::string address;
        /// Connecting, and each read, give up after this long. [Limit: > 0]
        std::chrono::milliseconds timeout{3000};
        /// Answers with a longer body fail. [Limit: > 0]
        std::size_t maxBytes = 64 * 1024;
    };
    /// What a completed fetch tells its handlers.
    struct Response {
        bool ok = false;
        std::string error;  ///< why it failed; never holds a value of the answer
    };
    using Handler = std::function<void(const Response&)>;
    /// What an answer's body holds: every string value, and every whole
    /// number (or string of one) as an integer. Not ok unless it is a JSON object.
    struct Answer {
        bool ok = false;
        std::string error;
        std::map<std::string, std::string> strings;
        std::map<std::string, std::int64_t> integers;
    };
    /// Reads a body as the service sends it; never throws.
    static Answer readAnswer(const std::string& body);

    RemoteSettings() : RemoteSettings(Options()) {}
    explicit RemoteSettings(Options options);
    ~RemoteSettings() override;  ///< never waits: a running fetch ends on its own
    RemoteSettings(const RemoteSettings&) = delete;
    RemoteSettings& operator=(const RemoteSettings&) = delete;

    /// Replaces the options; an address that is neither http:// nor https://
    /// counts as none. Takes effect from the next fetch.
    void setOptions(Options options);
    bool configured() const { return !m_options.address.empty(); }

    /// Starts a fetch on the worker; false when no address is set or one is running.
    bool fetch();
    bool fetching() const;
    /// Completed fetches so far, good or bad.
    int completed() const { return m_completed; }

    /// `run` hears every completed fetch, on the main thread, while `owner`'s
    /// object exists. An owner adds at most one handler; adding again replaces it.
    void addFetchCompleted(Behaviour& owner, Handler run);
    void removeFetchCompleted(const Behaviour& owner);
    /// Handlers whose owners still exist.
    int handlerCount() const;

    /// A string of the last good answer, or `def` when it has none under `key`.
    std::string getString(const std::string& key, const std::string& def = "") const;
    /// A whole number of the last good answer (a JSON integer, or a string of
    /// one); nothing when the key is missing or holds anything else.
    std::optional<std::int64_t> getInteger(const std::string& key) const;

    void frameEnd(World&) override;

    struct Shared;  // between the main thread and the worker

private:
    struct Listener {
        ObjectRef owner;
        const Behaviour* component;
        Handler run;
    };
    Options m_options;
    std::shared_ptr<Shared> m_shared;
    std::map<std::string, std::string> m_strings;
    std::map<std::string, std::int64_t> m_integers;
    std::vector<Listener> m_listeners;
    int m_completed = 0;
};

}  // namespace engine
