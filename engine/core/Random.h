#pragma once
#include <cstdint>

namespace engine {

/// Seeded generator with the ranges the game draws from. The same seed gives
/// the same draws on every machine (no standard distributions involved).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) { return draw(minInclusive, maxExclusive); }
    /// Integer in [lo, hi]; lo when hi < lo.
    int rangeInclusive(int lo, int hi) { return draw(lo, static_cast<std::int64_t>(hi) + 1); }
    /// Float in [0, 1].
    float value();
    /// Float in [lo, hi].
    float range(float lo, float hi) { return lo + (hi - lo) * value(); }

private:
    int draw(std::int64_t lo, std::int64_t hiExclusive);
    std::uint64_t next();
    std::uint64_t m_state[4];
};

}  // namespace engine
