#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct AppOptions {
    bool headless = false;
    std::string script;               ///< run this script instead of playing
    std::optional<std::uint64_t> seed;
    std::filesystem::path dataDir;    ///< empty: the user's data directory
    std::filesystem::path scenesDir;  ///< empty: the scenes beside the sources
    std::string scene = "Scene";      ///< where play starts
};

/// Runs the game or a script; returns the process exit code.
int runApp(const AppOptions& options);
