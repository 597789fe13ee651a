/*
 * Bakes a fixed range of characters from a TrueType font into a square one-channel image and turns
 * text into positioned quads that point into it. load() must succeed first; until then measuring a
 * line gives 0 and layout gives no quads. Metrics are kept at the baked height and scaled on use,
 * so one atlas serves every text size. Glyph boxes run y down from the baseline while the screen
 * runs y up, and layout() flips between the two.
 */
#include "engine/render/gl/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a byte that cannot start
        // a character. For C3 A9, extra is 1 and cp starts as 3, then becomes (3 << 6) | 0x29 =
        // 0xE9.
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
        // A sequence cut off by the end of the text counts as malformed.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so a good character right after a broken one is still
            // read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool FontAtlas::load(const std::filesystem::path& ttf, std::string& error) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in) {
        error = "cannot read font " + ttf.string();
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = ttf.string() + " is not a TrueType font";
        return false;
    }
    // Both ends count: 255 - 32 + 1 = 224 characters.
    constexpr int kCount = kLastCodepoint - kFirstCodepoint + 1;
    std::vector<stbtt_packedchar> packed(kCount);
    // Doubling the size until everything fits keeps the atlas small for small bakes.
    for (int size = 256; size <= 4096; size *= 2) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
        stbtt_pack_context pack;
        // The one pixel of padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pack, pixels.data(), size, size, 0, 1, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 2, 2);  // crisp when drawn smaller than baked
        int fitted = stbtt_PackFontRange(&pack, data.data(), 0, kBakedHeight, kFirstCodepoint, kCount, packed.data());
        stbtt_PackEnd(&pack);
        if (!fitted) continue;
        m_width = m_height = size;
        m_pixels = std::move(pixels);
        break;
    }
    if (m_pixels.empty()) {
        error = "the glyphs of " + ttf.string() + " do not fit an atlas";
        return false;
    }
    float s = stbtt_ScaleForPixelHeight(&info, kBakedHeight);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    m_ascent = static_cast<float>(ascent) * s;
    m_descent = static_cast<float>(descent) * s;
    m_lineGap = static_cast<float>(gap) * s;
    m_glyphs.clear();
    auto w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    for (const stbtt_packedchar& c : packed)
        m_glyphs.push_back({c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 / w, c.y0 / h, c.x1 / w, c.y1 / h, c.xadvance});
    return true;
}

const FontAtlas::Glyph& FontAtlas::glyph(std::uint32_t cp) const {
    // Anything outside the baked range, U+FFFD included, shows as a question mark. The rest index
    // by offset: 'A' is 65 - 32 = 33.
    if (cp < kFirstCodepoint || cp > kLastCodepoint) cp = '?';
    return m_glyphs[cp - kFirstCodepoint];
}

// The descent is below zero, so subtracting it adds to the height.
float FontAtlas::lineSpacing(float pixelHeight) const { return (m_ascent - m_descent + m_lineGap) * scale(pixelHeight); }

float FontAtlas::lineWidth(std::string_view text, float pixelHeight) const {
    if (!loaded()) return 0;
    float w = 0;
    for (char32_t c : decodeUtf8(text)) w += glyph(c).advance;
    return w * scale(pixelHeight);
}

std::vector<FontAtlas::Quad> FontAtlas::layout(std::string_view text, float pixelHeight, const ScreenRect& rect,
                                               Text::Align align, Text::VerticalAlign vertical) const {
    std::vector<Quad> quads;
    if (!loaded() || pixelHeight <= 0) return quads;
    const float k = scale(pixelHeight);
    auto advance = [&](char32_t c) { return glyph(c).advance * k; };

    // Lines: hard breaks at '\n', soft ones at the last space that keeps the line inside the rect.
    std::u32string all = decodeUtf8(text);
    for (char32_t& c : all)
        if (c == '\t') c = ' ';
    std::vector<std::u32string> lines;
    std::u32string line;
    float width = 0;
    std::size_t lastSpace = std::u32string::npos;
    // With characters 10 wide and a rect 35 wide, "ab cd" reaches 40 at 'c'; the break at index 2
    // stores "ab" and keeps "c" with width 10, and 'd' then joins it. A word without a space
    // before it is not split and runs past the rect.
    for (char32_t c : all) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            width = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        line.push_back(c);
        width += advance(c);
        if (c == ' ') {
            lastSpace = line.size() - 1;
        } else if (width > rect.w && lastSpace != std::u32string::npos) {
            lines.push_back(line.substr(0, lastSpace));
            line.erase(0, lastSpace + 1);
            width = 0;
            for (char32_t d : line) width += advance(d);
            lastSpace = std::u32string::npos;
        }
    }
    lines.push_back(line);

    const float spacing = lineSpacing(pixelHeight);
    // The first line takes its full letter height, and each further line adds one baseline step.
    const float block = (m_ascent - m_descent) * k + spacing * static_cast<float>(lines.size() - 1);
    // Middle leaves equal room on both sides: a rect of height 100 at 0 with a block of 40 gives
    // top 70, so 30 above and 30 below.
    float top = vertical == Text::VerticalAlign::Top      ? rect.y + rect.h
                : vertical == Text::VerticalAlign::Middle ? rect.y + (rect.h + block) / 2
                                                          : rect.y + block;
    float baseline = top - m_ascent * k;
    for (const std::u32string& l : lines) {
        // Trailing spaces do not count when a line is centred or set right; a blank line finds no
        // end and has width 0.
        std::size_t end = l.find_last_not_of(U' ');
        float w = 0;
        for (std::size_t i = 0; end != std::u32string::npos && i <= end; ++i) w += advance(l[i]);
        float pen = align == Text::Align::Left     ? rect.x
                    : align == Text::Align::Center ? rect.x + (rect.w - w) / 2
                                                   : rect.x + rect.w - w;
        for (char32_t c : l) {
            const Glyph& g = glyph(c);
            if (c != U' ' && g.x1 > g.x0 && g.y1 > g.y0)  // a space's box is blank
                quads.push_back({pen + g.x0 * k, baseline - g.y1 * k, pen + g.x1 * k, baseline - g.y0 * k, g.u0, g.v0,
                                 g.u1, g.v1});
            pen += g.advance * k;
        }
        baseline -= spacing;
    }
    return quads;
}

}  // namespace engine
