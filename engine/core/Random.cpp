/*
 * Seeded pseudo-random numbers: a 64-bit seed is spread over four state words, and each draw steps
 * that shared state and scales the result to a range. The same seed and order of calls give the
 * same sequence.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    // splitMix advances its argument, so the four words differ even for seed 0.
    for (auto& s : m_state) s = splitMix(seed);
}

// xoshiro256**
std::uint64_t Random::next() {
    std::uint64_t result = rotl(m_state[1] * 5, 7) * 9;
    std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 45);
    return result;
}

int Random::draw(std::int64_t minInclusive, std::int64_t maxExclusive) {
    if (maxExclusive <= minInclusive) return static_cast<int>(minInclusive);
    std::uint64_t span = static_cast<std::uint64_t>(maxExclusive - minInclusive);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = next();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // The top 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

}  // namespace engine
