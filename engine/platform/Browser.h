#pragma once
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

/// Opens web pages in the system's browser, but only the https:// addresses
/// of a fixed list shipped with the game: "links.json" in the scenes
/// directory, `{"links": {"name": "https://...", ...}}`. Nothing goes
/// through a shell.
class Browser : public WorldSystem {
public:
    /// Hands an allowed address to the system; empty: record only (headless, tests).
    std::function<void(const std::string& url)> launcher;
    /// Every address opened, in order.
    std::vector<std::string> opened;
    /// Every address refused, each once.
    std::set<std::string> refused;

    /// Opens `url` when the list holds it; otherwise refuses it, saying so
    /// on stderr the first time.
    bool open(World& world, const std::string& url);
    /// The allowed addresses, read from the list at the first open.
    const std::set<std::string>& allowed(World& world);

    /// Starts xdg-open with the address as its one argument, without a shell.
    static void openWithSystem(const std::string& url);

private:
    bool m_loaded = false;
    std::set<std::string> m_allowed;
};

}  // namespace engine
