/*
 * Opens a web page only if its address matches an entry of the shipped list exactly, comparing
 * whole strings. The list is read once, on first use; accepted addresses are recorded and then
 * handed to the launcher if one is set.
 */
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/World.h"

extern char** environ;

namespace engine {

const std::set<std::string>& Browser::allowed(World& world) {
    if (m_loaded) return m_allowed;
    // Set before reading, so a missing or malformed list is not tried again: the set stays empty
    // and every address is refused.
    m_loaded = true;
    std::ifstream in(world.scenesDirectory() / "links.json");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("links") || !j["links"].is_object()) return m_allowed;
    for (auto& [name, url] : j["links"].items())
        if (url.is_string() && url.get<std::string>().rfind("https://", 0) == 0)
            m_allowed.insert(url.get<std::string>());
    return m_allowed;
}

bool Browser::open(World& world, const std::string& url) {
    if (!allowed(world).count(url)) {
        if (refused.insert(url).second)
            std::fprintf(stderr, "vexmor: refused to open an address that is not in links.json\n");
        return false;
    }
    opened.push_back(url);
    if (launcher) launcher(url);
    return true;
}

void Browser::openWithSystem(const std::string& url) {
    std::string program = "xdg-open";
    // posix_spawnp takes the arguments as an array ending in a null pointer, so characters special
    // to a shell reach xdg-open unchanged.
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "vexmor: cannot start xdg-open to show a web page\n");
        return;
    }
    // xdg-open hands the page to the browser and ends; reap it so no zombie stays.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace engine
