/*
 * Draws one line of text as white pixels whose alpha is the glyph coverage, centred on the canvas.
 * The string becomes code points, the whole line is measured at a trial scale that is reduced if
 * the line is too wide, and each glyph is then rasterised into a shared coverage buffer that fills
 * the canvas at the end. Measuring and drawing must step the pen by the same advances and kerning,
 * or the line is no longer centred.
 */
#include <vector>

#include <stb_truetype.h>

#include "tools/assetgen/Assets.h"

namespace assetgen {
namespace {

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<int> codePoints(const std::string& s) {
    std::vector<int> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits: for 0xC3
        // 0xA9, extra is 1, 0xC3 & 0x1f is 3, and (3 << 6) | 0x29 gives 233.
        int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        // This also keeps s[i + k] below inside the string.
        if (i + extra >= s.size()) extra = 0;  // cut short: take the byte as it is
        int cp = extra ? c & (0x3f >> extra) : c;
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}

// Width in pixels at this scale, from pen start to the end of the last advance.
double measure(const stbtt_fontinfo& font, const std::vector<int>& cps, float scale) {
    double w = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, cps[i], &advance, &bearing);
        w += advance * scale;
        // Kerning belongs to a pair, so the last character adds none.
        if (i + 1 < cps.size()) w += stbtt_GetCodepointKernAdvance(&font, cps[i], cps[i + 1]) * scale;
    }
    return w;
}

}  // namespace

bool paintText(Canvas& canvas, const std::string& text, const std::vector<unsigned char>& fontData,
               std::string& error) {
    stbtt_fontinfo font;
    // A negative offset means there is no such font in the data, and the test below then skips
    // stbtt_InitFont.
    int offset = stbtt_GetFontOffsetForIndex(fontData.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font, fontData.data(), offset)) {
        error = "the font file is not TrueType";
        return false;
    }
    std::vector<int> cps = codePoints(text);
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);

    // As tall as 70% of the picture, narrower if the line would not fit in 94% of its width.
    float pixelHeight = 0.7f * canvas.height();
    // This scale makes ascent minus descent equal pixelHeight, 168 pixels on a canvas 240 high.
    float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    double width = measure(font, cps, scale);
    if (width > 0.94 * canvas.width()) {
        // Width grows in proportion to scale, so one correction is enough: on a canvas 1600 wide
        // the limit is 1504, and a line measuring 3008 gets half the scale.
        scale = static_cast<float>(scale * 0.94 * canvas.width() / width);
        width = measure(font, cps, scale);
    }
    double penX = (canvas.width() - width) / 2;
    // The descent is negative below the baseline, so ascent - descent is the full line height.
    // Half of the space left over goes above it, and the baseline lies one ascent further down.
    double baseline = (canvas.height() - (ascent - descent) * scale) / 2 + ascent * scale;

    std::vector<double> coverage(static_cast<std::size_t>(canvas.width()) * canvas.height(), 0);
    std::vector<unsigned char> glyph;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // The pen is split into a whole pixel and a fraction that goes to the rasteriser, so
        // letter spacing is not rounded: 10.75 gives 10 and 0.75. The floor keeps the fraction
        // positive for a negative pen too.
        int x0 = static_cast<int>(std::floor(penX));
        float shiftX = static_cast<float>(penX - x0);
        int bx0, by0, bx1, by1;
        stbtt_GetCodepointBitmapBoxSubpixel(&font, cps[i], scale, scale, shiftX, 0, &bx0, &by0, &bx1, &by1);
        int gw = bx1 - bx0, gh = by1 - by0;
        // A space has an empty box; it draws nothing but still moves the pen below.
        if (gw > 0 && gh > 0) {
            glyph.assign(static_cast<std::size_t>(gw) * gh, 0);
            stbtt_MakeCodepointBitmapSubpixel(&font, glyph.data(), gw, gh, gw, scale, scale, shiftX, 0, cps[i]);
            // by0 counts down from the baseline, so it is negative for the parts above it.
            int top = static_cast<int>(std::lround(baseline)) + by0;
            for (int y = 0; y < gh; ++y)
                for (int x = 0; x < gw; ++x) {
                    int cx = x0 + bx0 + x, cy = top + y;
                    if (cx < 0 || cy < 0 || cx >= canvas.width() || cy >= canvas.height()) continue;
                    double& cov = coverage[static_cast<std::size_t>(cy) * canvas.width() + cx];
                    cov = std::max(cov, glyph[static_cast<std::size_t>(y) * gw + x] / 255.0);  // glyphs may overlap
                }
        }
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, cps[i], &advance, &bearing);
        penX += advance * scale;
        if (i + 1 < cps.size()) penX += stbtt_GetCodepointKernAdvance(&font, cps[i], cps[i + 1]) * scale;
    }
    // Every pixel is written, white even where alpha is 0, so nothing painted earlier survives.
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.at(x, y) = {1, 1, 1, coverage[static_cast<std::size_t>(y) * canvas.width() + x]};
    return true;
}

}  // namespace assetgen
