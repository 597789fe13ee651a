#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

/// One TrueType font baked once into a single-channel glyph atlas, and the
/// layout of Text components with it. Needs no GL: the renderer uploads
/// pixels() as a texture.
class FontAtlas {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kFirstCodepoint = 32, kLastCodepoint = 255;

    /// Reads and bakes a .ttf file; false with a reason when it cannot.
    bool load(const std::filesystem::path& ttf, std::string& error);
    bool loaded() const { return !m_pixels.empty(); }

    int width() const { return m_width; }
    int height() const { return m_height; }
    /// Coverage 0..255, one byte a pixel, the first row at the top.
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }

    /// A glyph's square on screen and in the atlas.
    struct Quad {
        float x0, y0, x1, y1;  ///< pixels, origin bottom left; y0 < y1
        float u0, v0, u1, v1;  ///< atlas coordinates 0..1, v from the top row: v0 at y1 (the top edge)
    };
    /// Glyph quads for `text` in `rect` at `pixelHeight` pixels from the top
    /// of the tallest letters to the bottom of the lowest [Limit: > 0].
    std::vector<Quad> layout(std::string_view text, float pixelHeight, const ScreenRect& rect, Text::Align align,
                             Text::VerticalAlign vertical) const;
    /// Width in pixels of one line of text at that height.
    float lineWidth(std::string_view text, float pixelHeight) const;
    /// Distance in pixels between the baselines of two lines at that height.
    float lineSpacing(float pixelHeight) const;

private:
    struct Glyph {
        float x0, y0, x1, y1;  // at the baked height, y down from the baseline
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph& glyph(std::uint32_t codepoint) const;
    float scale(float pixelHeight) const { return pixelHeight / kBakedHeight; }

    static constexpr float kBakedHeight = 48;
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    std::vector<Glyph> m_glyphs;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;  // baked pixels; descent below zero
};

/// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace engine
