/*
 * Places the glyphs of a label in its rectangle. LayoutText scales the font, has BreakLines cut
 * the text into byte ranges with their widths, then walks each range again to write quads. Both
 * walks must agree on advances, which is why carriage returns and tabs are treated alike in
 * measuring and placing.
 */
#include "render/TextLayout.h"

namespace render {
namespace {

// A half-open range of byte offsets into the text, not a count of characters.
struct Line {
    std::size_t begin, end;
    float width;
};

char32_t Normalise(char32_t cp) { return cp == '\t' ? U' ' : cp; }

// A carriage return takes no width, so lines ending in "\r\n" measure the same as those ending in
// "\n".
float Advance(const Font& font, char32_t cp, float scale) {
    return cp == '\r' ? 0.0f : font.Find(Normalise(cp)).advance * scale;
}

float Measure(const Font& font, std::string_view text, std::size_t begin, std::size_t end, float scale) {
    float w = 0;
    for (std::size_t i = begin; i < end;) w += Advance(font, NextCodePoint(text, i), scale);
    return w;
}

/// Splits into lines; returns how many (at most kMaxTextLines).
int BreakLines(const Font& font, std::string_view text, float scale, float maxWidth, Line* lines) {
    int count = 0;
    std::size_t start = 0, lastSpace = std::string_view::npos;
    float width = 0;
    auto close = [&](std::size_t end, std::size_t next) {
        // Past the limit nothing is stored, but the scan goes on.
        if (count < kMaxTextLines) lines[count++] = {start, end, Measure(font, text, start, end, scale)};
        start = next;
        lastSpace = std::string_view::npos;
        width = Measure(font, text, start, next, scale);
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            close(at, i);
            continue;
        }
        const float advance = Advance(font, cp, scale);
        // A word too long for the line overflows it rather than being cut.
        if (maxWidth > 0 && width + advance > maxWidth && cp != ' ' && lastSpace != std::string_view::npos) {
            // Ends the line before the space and resumes one byte after it, so the space at the
            // break belongs to neither line.
            close(lastSpace, lastSpace + 1);
            // The characters since that space were already scanned and now open the new line. With
            // glyphs 10 wide and a limit of 50, "ab cdef" breaks at 'e': "ab" is closed, and the
            // width restarts at 20 for "cd".
            width = Measure(font, text, start, at, scale);
        }
        if (cp == ' ') lastSpace = at;
        width += advance;
    }
    // The rest is a line even when empty, so text ending in a line break gets one more line of
    // height.
    if (count < kMaxTextLines) lines[count++] = {start, text.size(), Measure(font, text, start, text.size(), scale)};
    return count;
}

}  // namespace

TextBlock LayoutText(const Font& font, std::string_view text, float fontSize, engine::TextAlignment alignment,
                     const UiRect& rect, GlyphQuad* out, int capacity) {
    TextBlock block;
    if (fontSize <= 0 || text.empty()) return block;
    const float scale = fontSize / font.bakeSize();
    Line lines[kMaxTextLines];
    block.lines = BreakLines(font, text, scale, rect.width(), lines);
    const float lineHeight = font.lineHeight() * scale;
    block.height = lineHeight * block.lines;
    // y points up, so the block starts half its height above the centre: two lines of 20 in a
    // rectangle from 0 to 100 start at 70. A block that is too tall sticks out equally above and
    // below.
    const float top = (rect.yMin + rect.yMax) * 0.5f + block.height * 0.5f;
    const float baselineDrop = font.ascent() * scale;
    for (int l = 0; l < block.lines; ++l) {
        const Line& line = lines[l];
        if (line.width > block.width) block.width = line.width;
        float x = rect.xMin;
        if (alignment == engine::TextAlignment::Center) x = (rect.xMin + rect.xMax - line.width) * 0.5f;
        if (alignment == engine::TextAlignment::Right) x = rect.xMax - line.width;
        const float baseline = top - baselineDrop - lineHeight * l;
        for (std::size_t i = line.begin; i < line.end;) {
            const char32_t cp = NextCodePoint(text, i);
            if (cp == '\r') continue;
            const Glyph& g = font.Find(Normalise(cp));
            // Glyphs without width, and those beyond the capacity, write no quad, yet the pen
            // still advances.
            if (g.x1 > g.x0 && block.quads < capacity) {
                out[block.quads++] = {x + g.x0 * scale, baseline + g.y0 * scale, x + g.x1 * scale,
                                      baseline + g.y1 * scale, g.u0, g.v0, g.u1, g.v1};
            }
            x += g.advance * scale;
        }
    }
    return block;
}

}  // namespace render
