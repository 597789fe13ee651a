#pragma once
#include <string>
#include <vector>

#include "engine/core/Random.h"

/// One clip drawn uniformly from a list; an empty list gives nullptr.
inline const std::string* randomClip(const std::vector<std::string>& clips, engine::Random& random) {
    if (clips.empty()) return nullptr;
    return &clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))];
}
