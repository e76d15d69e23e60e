/*
 * Checks the built font atlas, the UTF-8 decoder and the layout that turns text into lines of
 * glyph quads. The atlas and layout tests share one loaded font. Layout goes through a helper with
 * a roomy quad buffer, except where the buffer size is itself under test.
 */
#include "render/Font.h"
#include "render/TextLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::TextAlignment;

// Loaded once, on the first call, and kept for the whole run, so glyphs from separate calls can be
// compared by address.
const render::Font& BundledFont() {
    static std::unique_ptr<render::Font> font = [] {
        std::string error;
        auto f = render::Font::Load(BRELLOW_FONT_ATLAS, error);
        // EXPECT rather than ASSERT: a fatal assertion returns void, which a lambda that returns
        // the font cannot do.
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return *font;
}

struct Laid {
    render::TextBlock block;
    std::vector<render::GlyphQuad> quads;
};

Laid Lay(std::string_view text, float size, TextAlignment alignment, render::UiRect rect) {
    Laid laid;
    laid.quads.resize(256);
    laid.block = render::LayoutText(BundledFont(), text, size, alignment, rect, laid.quads.data(), 256);
    // Cut to the number written, so quads.size() is the glyph count.
    laid.quads.resize(static_cast<std::size_t>(laid.block.quads));
    return laid;
}

TEST(Font, TheBuiltAtlasHoldsEveryPrintableAsciiGlyph) {
    const render::Font& font = BundledFont();
    EXPECT_GT(font.atlasWidth(), 0);
    EXPECT_GT(font.atlasHeight(), 0);
    const render::Glyph& question = font.Find('?');
    for (char32_t c = '!'; c <= '~'; ++c) {
        const render::Glyph& g = font.Find(c);
        EXPECT_GT(g.x1, g.x0) << static_cast<char>(c);
        // Unknown characters find the '?' glyph, so sharing its address means the character is
        // missing from the atlas.
        if (c != '?') {
            EXPECT_NE(&g, &question) << static_cast<char>(c);
        }
    }
    // 126 - 32 + 1 = 95: the space counts here, though the loop above starts after it.
    EXPECT_EQ(font.bake().glyphs.size(), std::size_t{'~' - ' ' + 1});
    // Beyond the glyph set (assets/fonts/glyphs.txt): '?' stands in.
    EXPECT_EQ(&font.Find(U'\u00E9'), &question);
    EXPECT_EQ(&font.Find(U'\u4E2D'), &question);
}

TEST(Font, AMissingOrBrokenFileIsAClearErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(render::Font::Load("/nonexistent/font.fontatlas", error));
    EXPECT_NE(error.find("/nonexistent/font.fontatlas"), std::string::npos);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// A broken sequence gives U+FFFD and the next byte is read afresh: in E2 28 A1 the 28 still comes
// out as '('. The literal for FF and a is split in two because a hex escape would take the a as
// another digit.
TEST(Utf8, DecodesAndSurvivesBrokenSequences) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    } cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},             // cut short
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},
        {"\xFF" "a", {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        // NextCodePoint advances i itself; it must move on even at a broken byte, or this loop
        // would never end.
        for (std::size_t i = 0; i < c.text.size();) got.push_back(render::NextCodePoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(TextLayout, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    const render::UiRect wide{0, 0, 2000, 400};
    struct Case {
        const char* text;
        float width;
        int lines;
    } cases[] = {
        {"ONE", 2000, 1},
        {"ONE\nTWO", 2000, 2},
        {"ONE\n\nTHREE", 2000, 3},
        {"A FEW WORDS THAT DO NOT FIT", 300, 0},  // 0: more than one line, each within the width
        {"UNBREAKABLEWORDWITHOUTSPACES", 200, 1},  // overflows rather than breaking a word
        {"SETTINGS NOW", 200, 2},
    };
    for (const Case& c : cases) {
        const Laid laid = Lay(c.text, 48, TextAlignment::Left, {0, 0, c.width, 400});
        if (c.lines > 0) {
            EXPECT_EQ(laid.block.lines, c.lines) << c.text;
        } else {
            EXPECT_GT(laid.block.lines, 1) << c.text;
            EXPECT_LE(laid.block.width, c.width + 0.01f) << c.text;
            // The line starts at x 0, so x1 compares directly with the width; a quad may reach up
            // to 8 pixels past it.
            for (const auto& q : laid.quads) EXPECT_LE(q.x1, c.width + 8) << c.text;
        }
    }
    EXPECT_EQ(Lay("ONE\nTWO", 48, TextAlignment::Left, wide).quads.size(), 6u);  // no glyph for '\n'
}

TEST(TextLayout, AlignsEachLineAndCentresTheBlockVertically) {
    const render::UiRect rect{100, 100, 900, 300};
    const Laid left = Lay("HI", 64, TextAlignment::Left, rect);
    const Laid centre = Lay("HI", 64, TextAlignment::Center, rect);
    const Laid right = Lay("HI", 64, TextAlignment::Right, rect);
    ASSERT_EQ(left.quads.size(), 2u);
    const float width = left.block.width;
    // The rectangle's middle is x = 500, so the centred line starts at 500 - width / 2. The first
    // glyph must sit as far from that start as it does from the left edge when left-aligned.
    EXPECT_NEAR(left.quads[0].x0 - rect.xMin, centre.quads[0].x0 - (500 - width / 2), 1e-3);
    EXPECT_NEAR(right.quads[0].x0 - left.quads[0].x0, rect.width() - width, 1e-3);
    // Capital letters sit around the middle of the rectangle.
    const float middle = (centre.quads[0].y0 + centre.quads[0].y1) / 2;
    EXPECT_NEAR(middle, 200, 64 * 0.2f);
    // Twice the size, twice the width.
    EXPECT_NEAR(Lay("HI", 128, TextAlignment::Left, rect).block.width, 2 * width, 1e-2);
}

TEST(TextLayout, StopsAtTheCapacityAndTheLineLimit) {
    std::vector<render::GlyphQuad> quads(4);
    const render::TextBlock block =
        render::LayoutText(BundledFont(), "ABCDEFGH", 48, TextAlignment::Left, {0, 0, 0, 0}, quads.data(), 4);
    EXPECT_EQ(block.quads, 4);
    std::string many;
    for (int i = 0; i < 100; ++i) many += "x\n";
    // 100 one-glyph lines stay below the helper's 256 quads, so the line limit is what stops the
    // layout here.
    EXPECT_EQ(Lay(many, 10, TextAlignment::Left, {0, 0, 100, 100}).block.lines, render::kMaxTextLines);
    EXPECT_EQ(Lay("", 48, TextAlignment::Left, {0, 0, 100, 100}).block.quads, 0);
}

}  // namespace
