#pragma once
#include <cstdint>

namespace engine {

class World;

/// FNV-1a over every object's name and world transform: two runs that end
/// in the same hash left every object in the same place.
std::uint64_t hashTransforms(const World& world);

/// The hash of a whole run: the transforms every ten seconds of headless
/// frames and at its end, folded in order. Two runs that part ways and meet
/// again (every escape ends in the same end scene) still differ.
class RunHash {
public:
    static constexpr long long kEvery = 600;

    /// Call after each frame with the count of frames done so far.
    void afterFrame(long long framesDone, const World& world);
    std::uint64_t finish(const World& world) const;

private:
    std::uint64_t m_value = 1469598103934665603ull;
};

}  // namespace engine
