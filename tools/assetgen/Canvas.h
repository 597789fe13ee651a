#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Common.h"

namespace assetgen {

/// Straight (not premultiplied) colour, each channel 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

inline Rgba mix(Rgba x, Rgba y, double t) {
    return {lerp(x.r, y.r, t), lerp(x.g, y.g, t), lerp(x.b, y.b, t), lerp(x.a, y.a, t)};
}
inline Rgba scaled(Rgba c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// A picture being painted, row 0 at the top as PNG stores it.
class Canvas {
public:
    Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});
    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgba& at(int x, int y) { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    const Rgba& at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }

    /// Source-over blend of c at coverage 0..1 (times c.a).
    void blend(int x, int y, Rgba c, double coverage);

    /// Stores f(u, v) at every pixel; u, v in 0..1 at pixel centres.
    template <class F>
    void paint(F f) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) at(x, y) = f((x + 0.5) / m_width, (y + 0.5) / m_height);
    }

    /// Blends c where sdf(x, y) < 0, antialiased over one pixel; sdf takes
    /// pixel-centre coordinates and returns a distance in pixels.
    template <class Sdf>
    void fillShape(Rgba c, Sdf sdf) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                double cover = clamp01(0.5 - sdf(x + 0.5, y + 0.5));
                if (cover > 0) blend(x, y, c, cover);
            }
    }

    /// fillShape for a small shape: only pixels within radius of (cx, cy) are tried.
    template <class Sdf>
    void fillShapeNear(Rgba c, double cx, double cy, double radius, Sdf sdf) {
        int x0 = std::max(0, static_cast<int>(cx - radius - 2)), x1 = std::min(m_width, static_cast<int>(cx + radius + 2));
        int y0 = std::max(0, static_cast<int>(cy - radius - 2)), y1 = std::min(m_height, static_cast<int>(cy + radius + 2));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                double cover = clamp01(0.5 - sdf(x + 0.5, y + 0.5));
                if (cover > 0) blend(x, y, c, cover);
            }
    }

    /// 8-bit PNG, RGBA when alpha is true, else RGB. False with a reason on failure.
    bool writePng(const std::string& path, bool alpha, std::string& error) const;

private:
    int m_width, m_height;
    std::vector<Rgba> m_pixels;
};

// Signed distances in pixels, negative inside.
inline double sdCircle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }
inline double sdRing(double x, double y, double cx, double cy, double r, double halfWidth) {
    return std::abs(sdCircle(x, y, cx, cy, r)) - halfWidth;
}
inline double sdCapsule(double x, double y, double ax, double ay, double bx, double by, double r) {
    double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    double t = clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t) - r;
}
/// Rectangle centred at (cx, cy) with half extents hx, hy and corner radius r.
inline double sdRoundRect(double x, double y, double cx, double cy, double hx, double hy, double r) {
    double qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

}  // namespace assetgen
