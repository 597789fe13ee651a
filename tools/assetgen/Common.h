#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

/// splitmix64: the same stream everywhere, unlike std's distributions,
/// whose results differ between standard libraries.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  ///< 0 <= x < 1
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double signedUnit() { return 2 * uniform() - 1; }  ///< -1 <= x < 1
    int below(int n) { return static_cast<int>(uniform() * n); }  ///< 0 <= x < n

private:
    std::uint64_t m_state;
};

/// FNV-1a, so each asset's seed comes from its name, not its place in a table.
constexpr std::uint64_t hashName(std::string_view s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

inline double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double e0, double e1, double x) {
    double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

/// A hashed lattice value in 0..1 for integer cell (x, y) of layer salt.
inline double latticeValue(std::uint64_t salt, int x, int y) {
    std::uint64_t h = salt ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) * 0x9e3779b97f4a7c15ull) ^
                      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(y)) * 0xc2b2ae3d27d4eb4full);
    return static_cast<double>(Rng(h).next() >> 11) * 0x1.0p-53;
}

inline int wrap(int i, int n) { return ((i % n) + n) % n; }

/// Smooth value noise in 0..1 over the unit square with cellsX x cellsY
/// cells, repeating at u, v = 1 so textures tile without seams.
inline double tileNoise(std::uint64_t salt, double u, double v, int cellsX, int cellsY) {
    double x = u * cellsX, y = v * cellsY;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    int xa = wrap(x0, cellsX), xb = wrap(x0 + 1, cellsX), ya = wrap(y0, cellsY), yb = wrap(y0 + 1, cellsY);
    double a = latticeValue(salt, xa, ya), b = latticeValue(salt, xb, ya);
    double c = latticeValue(salt, xa, yb), d = latticeValue(salt, xb, yb);
    return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

/// Octaves of tileNoise, each twice as fine and half as strong; 0..1.
inline double tileFbm(std::uint64_t salt, double u, double v, int cellsX, int cellsY, int octaves) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * tileNoise(salt + static_cast<std::uint64_t>(o) * 7919, u, v, cellsX << o, cellsY << o);
        total += weight;
        weight *= 0.5;
    }
    return sum / total;
}

}  // namespace assetgen
