/*
 * Fetches a JSON object over HTTP on a worker thread and publishes its values on the main thread.
 * `fetch` starts the worker, which runs `get` and `readAnswer` on its own copies of the options
 * and leaves the outcome in `Shared` under the mutex. `frameEnd` picks that outcome up, swaps in
 * the values if it is good, and then calls the handlers. The value maps and the listeners are used
 * without a lock, so they belong to the main thread.
 */
#include "engine/platform/RemoteSettings.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Behaviour.h"

namespace engine {

namespace {

using Outcome = RemoteSettings::Answer;

struct Address {
    std::string origin;  // scheme://host[:port]
    std::string path;
};

std::optional<Address> parseAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        std::string s = scheme;
        if (url.rfind(s, 0) != 0) continue;
        auto slash = url.find('/', s.size());
        Address a{url.substr(0, slash), slash == std::string::npos ? "/" : url.substr(slash)};
        if (a.origin.size() == s.size()) return std::nullopt;  // no host
        return a;
    }
    return std::nullopt;
}

// Accepts only a string that is a number from end to end: "-12" gives -12, while "12x", " 12",
// "+12" and a value beyond 64 bits give nothing.
std::optional<std::int64_t> wholeNumber(const std::string& s) {
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

}  // namespace

RemoteSettings::Answer RemoteSettings::readAnswer(const std::string& body) {
    Answer out;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check catches.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        out.error = "the answer is not a JSON object";
        return out;
    }
    for (auto& [key, value] : j.items()) {
        if (value.is_string()) {
            out.strings[key] = value.get<std::string>();
            // A string such as "12" lands in both maps, so either getter finds it; a JSON 12 goes
            // into the integers alone. Fractions, booleans, nulls and nested values are dropped
            // without failing the answer.
            if (auto n = wholeNumber(value.get<std::string>())) out.integers[key] = *n;
        } else if (value.is_number_integer()) {
            out.integers[key] = value.get<std::int64_t>();
        }
    }
    out.ok = true;
    return out;
}

namespace {

Outcome get(httplib::Client& client, const std::string& path, std::size_t maxBytes) {
    Outcome out;
    if (!client.is_valid()) {
        out.error = "the address cannot be used";
        return out;
    }
    std::string body;
    bool tooLong = false;
    auto res = client.Get(path, [&](const char* data, std::size_t n) {
        // Checked before appending, so the body never outgrows the limit; one of exactly
        // `maxBytes` still passes.
        if (body.size() + n > maxBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, n);
        return true;
    });
    // Must come first: returning false from the receiver also makes the request itself fail, and
    // the cause would then be reported as a missing answer.
    if (tooLong) {
        out.error = "the answer is longer than " + std::to_string(maxBytes) + " bytes";
    } else if (!res) {
        out.error = "no answer: " + httplib::to_string(res.error());
    } else if (res->status != 200) {
        out.error = "the service answered " + std::to_string(res->status);
    } else {
        out = RemoteSettings::readAnswer(body);
    }
    return out;
}

void limit(httplib::Client& client, std::chrono::milliseconds timeout) {
    // The library takes whole seconds plus microseconds: 2500 ms becomes 2 s and 500000 µs.
    auto seconds = static_cast<time_t>(timeout.count() / 1000);
    auto micros = static_cast<time_t>((timeout.count() % 1000) * 1000);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);  // a service we cannot verify is no service
#endif
}

}  // namespace

struct RemoteSettings::Shared {
    std::mutex mutex;
    // Set by `fetch` and cleared by `frameEnd`, not by the worker, so an outcome still waiting to
    // be applied also blocks a new fetch.
    bool running = false;
    std::optional<Outcome> done;
    // Points at a local of the worker's function, so it is used only under the mutex and cleared
    // before that local dies.
    httplib::Client* client = nullptr;  // while the worker asks
    std::thread worker;
};

RemoteSettings::RemoteSettings(Options options) : m_shared(std::make_shared<Shared>()) {
    setOptions(std::move(options));
}

RemoteSettings::~RemoteSettings() {
    // A worker left running when the process exits crashed in the network
    // library's teardown. Its request is cut short so that quitting waits at
    // most for a connection under way, bounded by the timeout.
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->client) m_shared->client->stop();
    }
    if (m_shared->worker.joinable()) m_shared->worker.join();
}

void RemoteSettings::setOptions(Options options) {
    if (!parseAddress(options.address)) options.address.clear();
    m_options = std::move(options);
}

bool RemoteSettings::fetch() {
    auto address = parseAddress(m_options.address);
    if (!address) return false;
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->running) return false;
        m_shared->running = true;
    }
    // Assigning to a thread that is still joinable would terminate the program. The wait is short,
    // because `running` was false only once the worker had stored its outcome.
    if (m_shared->worker.joinable()) m_shared->worker.join();  // finished: its outcome is waiting
    m_shared->worker =
        std::thread([shared = m_shared, a = *address, timeout = m_options.timeout, max = m_options.maxBytes] {
            httplib::Client client(a.origin);
            if (client.is_valid()) {
                limit(client, timeout);
                std::lock_guard lock(shared->mutex);
                shared->client = &client;
            }
            Outcome out = get(client, a.path, max);
            std::lock_guard lock(shared->mutex);
            shared->client = nullptr;
            shared->done = std::move(out);
        });
    return true;
}

bool RemoteSettings::fetching() const {
    std::lock_guard lock(m_shared->mutex);
    return m_shared->running;
}

void RemoteSettings::addFetchCompleted(Behaviour& owner, Handler run) {
    removeFetchCompleted(owner);
    m_listeners.push_back({owner.object().ref(), &owner, std::move(run)});
}

void RemoteSettings::removeFetchCompleted(const Behaviour& owner) {
    std::erase_if(m_listeners, [&](const Listener& l) { return l.component == &owner; });
}

int RemoteSettings::handlerCount() const {
    return static_cast<int>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                          [](const Listener& l) { return static_cast<bool>(l.owner); }));
}

std::string RemoteSettings::getString(const std::string& key, const std::string& def) const {
    auto it = m_strings.find(key);
    return it == m_strings.end() ? def : it->second;
}

std::optional<std::int64_t> RemoteSettings::getInteger(const std::string& key) const {
    auto it = m_integers.find(key);
    if (it == m_integers.end()) return std::nullopt;
    return it->second;
}

void RemoteSettings::frameEnd(World&) {
    std::optional<Outcome> outcome;
    {
        std::lock_guard lock(m_shared->mutex);
        if (!m_shared->done) return;
        outcome = std::move(m_shared->done);
        // Moving from an optional leaves it engaged; without the reset the next frame would apply
        // an emptied outcome again.
        m_shared->done.reset();
        // Cleared before the handlers run, so one of them may start the next fetch.
        m_shared->running = false;
    }
    if (outcome->ok) {
        m_strings = std::move(outcome->strings);
        m_integers = std::move(outcome->integers);
    }
    ++m_completed;
    Response response{outcome->ok, outcome->error};
    std::erase_if(m_listeners, [](const Listener& l) { return !l.owner; });
    // A handler may add or remove handlers; it runs from a copy.
    auto listeners = m_listeners;
    for (const Listener& l : listeners)
        if (l.owner) l.run(response);
}

}  // namespace engine
