// Text layout with the baked DejaVu atlas: breaks, alignment, size and decoding.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/gl/FontAtlas.h"

using namespace engine;

namespace {

// Lays out text with the real default font and checks the glyph quads that come back. The atlas is
// loaded once for the whole suite and shared through the static font pointer, so the tests only
// read from it. Most checks reduce a list of quads to a line count or to its outer bounds and
// compare that with the rectangle or the line spacing. In all of them y grows upwards, so y1 is a
// glyph's top and y0 its bottom.
class TextLayout : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        font = new FontAtlas;
        ASSERT_TRUE(font->load(FontAtlas::kDefaultFont, error)) << error;
    }
    static void TearDownTestSuite() { delete font; }
    static FontAtlas* font;

    // Lines of a layout: a glyph whose top is below the middle of the one before starts a line.
    static int lines(const std::vector<FontAtlas::Quad>& q) {
        int n = q.empty() ? 0 : 1;
        // Each comparison adds 0 or 1. After a glyph from 30 to 50 the middle is 40, so a
        // following glyph whose top is at 20 starts a new line.
        for (std::size_t i = 1; i < q.size(); ++i) n += q[i].y1 < (q[i - 1].y0 + q[i - 1].y1) / 2;
        return n;
    }
};
FontAtlas* TextLayout::font = nullptr;

struct Bounds {
    // The bounds start inside out, so the first glyph replaces all four; without glyphs they stay
    // that way.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Bounds bounds(const std::vector<FontAtlas::Quad>& q) {
    Bounds b;
    for (auto& g : q) b = {std::min(b.x0, g.x0), std::min(b.y0, g.y0), std::max(b.x1, g.x1), std::max(b.y1, g.y1)};
    return b;
}

}  // namespace

TEST_F(TextLayout, BreaksAtNewlinesAndWrapsAtSpaces) {
    const float h = 30;
    // One unit wider than two words, so the third has to wrap without rounding pushing out the
    // second.
    const float twoWords = font->lineWidth("one two", h) + 1;
    // Width alone breaks lines only at spaces: a single word wider than the rect stays whole on
    // one line, while "a b c" in a width of 1 takes three.
    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"one two three", 2000, 1},
        {"one two three", twoWords, 2},
        {"one\ntwo", 2000, 2},
        {"one\n\nthree", 2000, 2},  // an empty line has no glyphs but keeps its place: checked below
        {"averyveryverylongword", 10, 1},
        {"a b c", 1, 3},
    };
    for (const Case& c : cases) {
        auto q = font->layout(c.text, h, {0, 0, c.width, 500}, Text::Align::Left, Text::VerticalAlign::Top);
        EXPECT_EQ(lines(q), c.lines) << c.text << " in " << c.width;
    }
    auto gap = font->layout("one\n\nthree", h, {0, 0, 2000, 500}, Text::Align::Left, Text::VerticalAlign::Top);
    auto plain = font->layout("one\nthree", h, {0, 0, 2000, 500}, Text::Align::Left, Text::VerticalAlign::Top);
    // Both texts end in the same letter, so their last glyphs differ only by the empty line, which
    // puts the one in gap lower.
    EXPECT_NEAR(plain.back().y0 - gap.back().y0, font->lineSpacing(h), 0.01) << "the empty line takes a line's space";
}

TEST_F(TextLayout, AlignsInsideTheRectByName) {
    const ScreenRect rect{100, 200, 600, 300};
    const float h = 40;
    struct Case {
        const char* alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    } cases[] = {
        {"upperLeft", 0, 0},  {"upperCenter", 1, 0}, {"upperRight", 2, 0}, {"middleLeft", 0, 1},
        {"middleCenter", 1, 1}, {"middleRight", 2, 1}, {"lowerLeft", 0, 2}, {"lowerCenter", 1, 2},
        {"lowerRight", 2, 2}, {"sideways", 0, 0},
    };
    for (const Case& c : cases) {
        // The alignment is given as a name, which horizontal() and vertical() turn into the two
        // enums. A name they do not know, such as "sideways", ends up at the upper left.
        Text t;
        t.alignment = c.alignment;
        Bounds b = bounds(font->layout("HHH", h, rect, t.horizontal(), t.vertical()));
        const float margin = 0.2f * h;  // side bearings and the space above capitals
        float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        float wantX = c.column == 0 ? rect.x : c.column == 1 ? rect.x + rect.w / 2 : rect.x + rect.w;
        // Compares the edge the text is aligned to: its left side, centre or right side. The edges
        // may be off by 0.2 * 40 = 8, the centre by only 1, as the bearings on both sides nearly
        // cancel out.
        float gotX = c.column == 0 ? b.x0 : c.column == 1 ? cx : b.x1;
        EXPECT_NEAR(gotX, wantX, c.column == 1 ? 1 : margin) << c.alignment;
        float wantY = c.row == 0 ? rect.y + rect.h : c.row == 1 ? rect.y + rect.h / 2 : rect.y;
        float gotY = c.row == 0 ? b.y1 : c.row == 1 ? cy : b.y0;
        EXPECT_NEAR(gotY, wantY, (c.row == 1 ? 0.2f : 0.3f) * h) << c.alignment;
        EXPECT_TRUE(b.x0 >= rect.x && b.x1 <= rect.x + rect.w && b.y0 >= rect.y && b.y1 <= rect.y + rect.h) << c.alignment;
    }
}

TEST_F(TextLayout, GrowsWithTheFontSize) {
    Bounds small = bounds(font->layout("Vexmor", 20, {0, 0, 5000, 1000}, Text::Align::Left, Text::VerticalAlign::Bottom));
    Bounds big = bounds(font->layout("Vexmor", 60, {0, 0, 5000, 1000}, Text::Align::Left, Text::VerticalAlign::Bottom));
    // Going from size 20 to 60 should make width and height three times as large.
    EXPECT_NEAR((big.x1 - big.x0) / (small.x1 - small.x0), 3, 0.05);
    EXPECT_NEAR((big.y1 - big.y0) / (small.y1 - small.y0), 3, 0.05);
}

TEST_F(TextLayout, DecodesUtf8AndDrawsWhatItLacksAsAQuestionMark) {
    auto one = [&](const char* s) { return font->layout(s, 30, {0, 0, 1000, 100}, Text::Align::Left, Text::VerticalAlign::Top); };
    // The reference glyph is recognised by its place in the atlas, u0 and v0, because its position
    // on screen changes with the text around it.
    const auto question = one("?").at(0);
    struct Case {
        const char* text;
        std::size_t glyphs;
        int questionAt;  // -1: none expected
    } cases[] = {
        {"\xc3\xa5\xc3\xa4\xc3\xb6", 3, -1},  // three Latin-1 letters, two bytes each
        {"a\xff", 2, 1},                      // a stray byte
        {"\xe2\x82\xac", 1, 0},               // beyond Latin-1
        {"\xc3", 1, 0},                       // cut short
    };
    for (const Case& c : cases) {
        auto q = one(c.text);
        // The count shows how many bytes each character uses up: the three bytes beyond Latin-1
        // make one question mark, not three.
        ASSERT_EQ(q.size(), c.glyphs) << c.text;
        for (std::size_t i = 0; i < q.size(); ++i) {
            bool isQuestion = q[i].u0 == question.u0 && q[i].v0 == question.v0;
            // Checks both directions: the question mark has to be at questionAt and nowhere else.
            // No index equals -1, so that value rules it out for the whole text.
            EXPECT_EQ(isQuestion, static_cast<int>(i) == c.questionAt) << c.text << " glyph " << i;
        }
    }
}
