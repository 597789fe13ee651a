#include "engine/platform/AppControl.h"

#include <cstdio>

namespace engine {

void AppControl::debugLog(Level level, std::string text) {
    if (echo) std::fprintf(stderr, "%s: %s\n", level == Level::Error ? "debug error" : "debug", text.c_str());
    // Only the newest lines matter to whoever reads them; an endless run must not grow without end.
    if (debugLines.size() >= 1000) debugLines.erase(debugLines.begin(), debugLines.begin() + 500);
    debugLines.push_back({level, std::move(text)});
}

}  // namespace engine
