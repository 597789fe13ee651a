#pragma once
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

/// What the game asks of the app around it: to quit, and developer debug
/// lines (on stderr only when `echo` is set; never shown to the player).
class AppControl : public WorldSystem {
public:
    /// The app ends after the current frame. Settings are already on disk:
    /// the store writes every change through.
    void quit() { m_quit = true; }
    bool quitRequested() const { return m_quit; }

    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };
    bool echo = false;
    std::vector<Line> debugLines;
    void debugLog(Level level, std::string text);

private:
    bool m_quit = false;
};

}  // namespace engine
