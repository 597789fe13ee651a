/*
 * Runs a small HTTP server on its own thread, so client code can be tested against real answers
 * and failures. A test picks the behaviour with serve, points the client at address, and can read
 * from requests how often it was asked.
 */
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// A remote-settings service on 127.0.0.1 and a free port, for the tests only.
// It answers with `body`, or fails, hangs for a short while, or talks garbage.
class SettingsServer {
public:
    enum class Mode { Serve, Fail, Hang, Garbage, Huge };

    SettingsServer() {
        m_server.Get("/settings", [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the mode is looked at, so failed and delayed requests count too. It
            // is atomic because tests read it from another thread.
            ++requests;
            std::string body;
            Mode mode;
            {
                // Body and mode are copied under the lock, which is released before answering;
                // otherwise the 600 ms sleep of Hang would also block serve.
                std::lock_guard lock(m_mutex);
                body = m_body;
                mode = m_mode;
            }
            switch (mode) {
                case Mode::Serve:
                    res.set_content(body, "application/json");
                    break;
                case Mode::Fail:
                    res.status = 500;
                    break;
                case Mode::Hang:
                    std::this_thread::sleep_for(std::chrono::milliseconds(600));
                    res.set_content(body, "application/json");
                    break;
                case Mode::Garbage:
                    // Cut off inside a string: status and content type look fine, but parsing
                    // fails.
                    res.set_content("{\"AdmobBannerID\": \"ban", "application/json");
                    break;
                case Mode::Huge:
                    // Well-formed JSON of 200,009 bytes, so size is the only thing wrong with it.
                    res.set_content("{\"x\": \"" + std::string(200000, 'a') + "\"}", "application/json");
                    break;
            }
        });
        // Binding here, before the thread starts, makes the port known by the time address is
        // called.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SettingsServer() {
        // Stopping ends the listening call, so the join can return; destroying a thread that was
        // not joined would end the program.
        m_server.stop();
        m_thread.join();
    }
    void serve(Mode mode, std::string body = "") {
        std::lock_guard lock(m_mutex);
        m_mode = mode;
        // An empty body keeps the previous one, so a test can change the mode alone.
        if (!body.empty()) m_body = std::move(body);
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/settings"; }

    std::atomic<int> requests{0};

private:
    httplib::Server m_server;
    std::mutex m_mutex;
    std::string m_body = "{}";
    Mode m_mode = Mode::Serve;
    int m_port = 0;
    std::thread m_thread;
};
