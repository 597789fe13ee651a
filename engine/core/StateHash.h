#pragma once
#include <cstdint>

namespace engine {

class World;

/// FNV-1a over every object's name and world transform: two runs that end
/// in the same hash left every object in the same place.
std::uint64_t hashTransforms(const World& world);

}  // namespace engine
