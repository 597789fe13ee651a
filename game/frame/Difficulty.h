#pragma once
#include "engine/platform/SettingsStore.h"

namespace game {

enum class Difficulty { Normal = 0, Easy = 1, Hard = 2, Extreme = 3 };

/// "DiffData" as the house uses it. A stored value outside 0..3 (a damaged or
/// hand-edited store) plays as Normal rather than switching half the house off.
inline Difficulty readDifficulty(const engine::SettingsStore& settings) {
    int v = settings.getInt("DiffData");
    return v >= 0 && v <= 3 ? static_cast<Difficulty>(v) : Difficulty::Normal;
}

}  // namespace game
