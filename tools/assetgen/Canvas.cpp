/*
 * Layers colours pixel by pixel onto a picture of straight-alpha doubles and rounds to 8 bits only
 * when the PNG is written, so stacked blends lose nothing to 8-bit rounding.
 */
#include "tools/assetgen/Canvas.h"

#include <cstdint>

#include <stb_image_write.h>

namespace assetgen {

Canvas::Canvas(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, Rgba c, double coverage) {
    Rgba& d = at(x, y);
    double sa = clamp01(c.a * coverage);
    double outA = sa + d.a * (1 - sa);
    if (outA <= 0) {
        // Keep the colour under fully clear pixels, so filtering at edges does not darken.
        d = {c.r, c.g, c.b, 0};
        return;
    }
    // Weights each colour by its alpha, then divides by the result's alpha: white at half coverage
    // over opaque black gives (1 * 0.5 + 0) / 1 = 0.5. All three channels read the old pixel
    // through d, as the new value is built before it is assigned.
    auto ch = [&](double s, double dst) { return (s * sa + dst * d.a * (1 - sa)) / outA; };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), outA};
}

bool Canvas::writePng(const std::string& path, bool alpha, std::string& error) const {
    int comp = alpha ? 4 : 3;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(m_pixels.size() * comp);
    auto q = [](double v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); };
    for (const Rgba& p : m_pixels) {
        bytes.push_back(q(p.r));
        bytes.push_back(q(p.g));
        bytes.push_back(q(p.b));
        if (alpha) bytes.push_back(q(p.a));
    }
    if (!stbi_write_png(path.c_str(), m_width, m_height, comp, bytes.data(), m_width * comp)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
