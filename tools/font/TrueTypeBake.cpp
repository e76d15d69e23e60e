/*
 * Renders the asked-for characters as signed-distance bitmaps, packs them into one fixed-width
 * atlas and fills in a FontBake. Missing glyphs are looked for before anything is written to
 * `out`, so a failure leaves it as it was. Sizes must be known before packing, and packing fixes
 * the atlas height that the texture coordinates divide by, hence the separate passes over the
 * glyphs. The bitmaps live from the first of those passes until they are copied in the last.
 */
#include "TrueTypeBake.h"

#include <algorithm>
#include <cstdio>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace font_tools {
namespace {

constexpr float kBakeSize = 48;
constexpr int kPadding = 6;  // bake pixels of distance kept around each glyph
// The byte value on the outline itself; higher values lie inside the glyph, lower ones outside.
constexpr int kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

std::string CodePointName(char32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

// A glyph between rendering and copying. `pixels` belongs to stb_truetype's allocator and copies
// of the struct share it, so it is freed once, after the copy into the atlas. It is null for a
// glyph with no outline.
struct Baked {
    render::BakedGlyph entry;
    int w = 0, h = 0;
    unsigned char* pixels = nullptr;
    int x = 0, y = 0;
};

// Shelf packing, tallest first, one texel apart; returns the atlas height.
int Pack(std::vector<Baked>& baked) {
    // Sorting pointers leaves `baked` in its own order while the positions are written into it;
    // the vector must not grow meanwhile.
    std::vector<Baked*> order;
    for (Baked& b : baked) order.push_back(&b);
    std::stable_sort(order.begin(), order.end(), [](const Baked* p, const Baked* q) { return p->h > q->h; });
    int x = 0, y = 0, shelf = 0;
    for (Baked* b : order) {
        if (!b->pixels) continue;
        // A glyph may end exactly at the edge: at x = 970 one 54 wide fits, one 60 wide opens a
        // new shelf.
        if (x + b->w > kAtlasWidth) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        b->x = x;
        b->y = y;
        x += b->w + 1;
        shelf = std::max(shelf, b->h);
    }
    // At least one row, even when no glyph has pixels.
    return std::max(1, y + shelf);
}

}  // namespace

bool BakeTrueType(const std::vector<unsigned char>& ttf, std::span<const char32_t> codePoints,
                  render::FontBake& out, std::string& error) {
    stbtt_fontinfo info;
    const int offset = ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    std::string lacking;
    for (char32_t cp : codePoints) {
        // Index 0 is the font's missing-glyph shape. All lacking characters are gathered, so one
        // run names them all.
        if (cp != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) lacking += " " + CodePointName(cp);
    }
    if (!lacking.empty()) {
        error = "the font has no glyph for" + lacking;
        return false;
    }
    out.bakeSize = kBakeSize;
    // Font units to bake pixels: with 2048 units to the em the scale is 48 / 2048, and an advance
    // of 1024 becomes 24 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out.ascent = ascent * scale;
    // `descent` is negative below the baseline, so subtracting it adds its depth.
    out.lineHeight = (ascent - descent + gap) * scale;
    // The distance in bake pixels that the byte values 0 to 255 span: a step of 128 covers 6
    // pixels, so 255 covers about 11.95.
    out.distanceRange = static_cast<float>(kPadding) * 255.0f / kOnEdge;

    std::vector<Baked> baked;
    baked.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        Baked b;
        b.entry.codePoint = cp;
        render::Glyph& g = b.entry.glyph;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        g.advance = advance * scale;
        int xoff = 0, yoff = 0;
        // The value falls by 128 / 6 per pixel outward, reaching 0 just at the padding's rim.
        b.pixels = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, kOnEdge,
                                         static_cast<float>(kOnEdge) / kPadding, &b.w, &b.h, &xoff, &yoff);
        if (b.pixels) {
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + b.w);
            // stb_truetype counts y downward from the baseline, the glyph box upward, so the ends
            // swap: yoff = -40 and h = 50 give y0 = -10 and y1 = 40. The box includes the padding.
            g.y0 = static_cast<float>(-(yoff + b.h));
            g.y1 = static_cast<float>(-yoff);
        }
        baked.push_back(b);
    }

    out.atlasWidth = kAtlasWidth;
    out.atlasHeight = Pack(baked);
    // Zero means farthest outside, so the gaps between glyphs read as empty.
    out.atlas.assign(static_cast<std::size_t>(out.atlasWidth) * out.atlasHeight, 0);
    out.glyphs.clear();
    for (Baked& b : baked) {
        if (b.pixels) {
            for (int row = 0; row < b.h; ++row) {
                std::copy_n(b.pixels + row * b.w, b.w, out.atlas.data() + (b.y + row) * out.atlasWidth + b.x);
            }
            render::Glyph& g = b.entry.glyph;
            g.u0 = static_cast<float>(b.x) / out.atlasWidth;
            g.u1 = static_cast<float>(b.x + b.w) / out.atlasWidth;
            // Bitmap rows run from the top down, so v0 belongs to the glyph's upper edge, y1.
            g.v0 = static_cast<float>(b.y) / out.atlasHeight;
            g.v1 = static_cast<float>(b.y + b.h) / out.atlasHeight;
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        out.glyphs.push_back(b.entry);
    }
    // Makes the result ascending by code point whatever order the caller gave.
    std::sort(out.glyphs.begin(), out.glyphs.end(),
              [](const render::BakedGlyph& p, const render::BakedGlyph& q) { return p.codePoint < q.codePoint; });
    return true;
}

}  // namespace font_tools
