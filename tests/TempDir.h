/*
 * Names the directory after the process id and a counter, so neither parallel test processes nor
 * two instances in one process share it.
 */
#pragma once
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

/// A fresh directory for one test, removed with everything in it afterwards.
struct TempDir {
    std::filesystem::path path;

    TempDir() {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("vexmor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids get reused, so leftovers of an earlier run under the same name are cleared
        // first.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error_code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path());
        return out;
    }
};
