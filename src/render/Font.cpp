#include "render/Font.h"

#include "render/FontAtlas.h"

#include "engine/ReadFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace render {
namespace {

constexpr float kBakeSize = 48;
constexpr int kPadding = 6;          // bake pixels of distance kept around each glyph
constexpr int kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

// Beyond Latin-1: the punctuation, currency and symbols game texts use.
constexpr char32_t kExtraCodePoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                         0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605};

bool BakeTrueType(const std::vector<unsigned char>& ttf, FontBake& out, std::string& error) {
    stbtt_fontinfo info;
    const int offset = ttf.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    out.bakeSize = kBakeSize;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    out.ascent = ascent * scale;
    out.lineHeight = (ascent - descent + gap) * scale;
    out.distanceRange = static_cast<float>(kPadding) * 255.0f / kOnEdge;

    struct Baked {
        BakedGlyph entry;
        int w, h;
        unsigned char* pixels;
        int x, y;
    };
    std::vector<Baked> baked;
    auto bake = [&](char32_t cp) {
        if (cp != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) return;
        Baked b{{cp, {}}, 0, 0, nullptr, 0, 0};
        Glyph& g = b.entry.glyph;
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        g.advance = advance * scale;
        int xoff = 0, yoff = 0;
        b.pixels = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, kOnEdge,
                                         static_cast<float>(kOnEdge) / kPadding, &b.w, &b.h, &xoff, &yoff);
        if (b.pixels) {
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + b.w);
            g.y0 = static_cast<float>(-(yoff + b.h));
            g.y1 = static_cast<float>(-yoff);
        }
        baked.push_back(b);
    };
    for (char32_t cp = 32; cp < 127; ++cp) bake(cp);
    for (char32_t cp = 160; cp < 256; ++cp) bake(cp);
    for (char32_t cp : kExtraCodePoints) bake(cp);

    // Shelf packing, tallest first, one texel apart.
    std::vector<Baked*> order;
    for (Baked& b : baked) order.push_back(&b);
    std::sort(order.begin(), order.end(), [](const Baked* p, const Baked* q) { return p->h > q->h; });
    int x = 0, y = 0, shelf = 0;
    for (Baked* b : order) {
        if (!b->pixels) continue;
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
    out.atlasWidth = kAtlasWidth;
    out.atlasHeight = std::max(1, y + shelf);
    out.atlas.assign(static_cast<std::size_t>(out.atlasWidth) * out.atlasHeight, 0);
    out.glyphs.clear();
    for (Baked& b : baked) {
        if (b.pixels) {
            for (int row = 0; row < b.h; ++row) {
                std::copy_n(b.pixels + row * b.w, b.w, out.atlas.data() + (b.y + row) * out.atlasWidth + b.x);
            }
            Glyph& g = b.entry.glyph;
            g.u0 = static_cast<float>(b.x) / out.atlasWidth;
            g.u1 = static_cast<float>(b.x + b.w) / out.atlasWidth;
            g.v0 = static_cast<float>(b.y) / out.atlasHeight;
            g.v1 = static_cast<float>(b.y + b.h) / out.atlasHeight;
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        out.glyphs.push_back(b.entry);
    }
    std::sort(out.glyphs.begin(), out.glyphs.end(),
              [](const BakedGlyph& p, const BakedGlyph& q) { return p.codePoint < q.codePoint; });
    return true;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += length;
    return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    const std::filesystem::path asked(path);
    std::filesystem::path baked = asked;
    if (asked.extension() != kFontAtlasExtension) baked.replace_extension(kFontAtlasExtension);
    std::error_code ignored;
    const bool useBaked = baked == asked || std::filesystem::exists(baked, ignored);
    const std::string name = useBaked ? baked.string() : path;

    std::string bytes;
    if (!engine::ReadFile(name, bytes)) {
        error = "font " + name + ": cannot be read (missing file?)";
        return nullptr;
    }
    std::unique_ptr<Font> font;
    if (useBaked) {
        FontBake bake;
        const std::span<const unsigned char> atlas(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (ReadFontAtlas(atlas, bake, error)) font = FromBake(std::move(bake), error);
    } else {
        font = FromMemory(std::vector<unsigned char>(bytes.begin(), bytes.end()), error);
    }
    if (!font) error = "font " + name + ": " + error;
    return font;
}

std::unique_ptr<Font> Font::FromMemory(std::vector<unsigned char> ttf, std::string& error) {
    FontBake bake;
    if (!BakeTrueType(ttf, bake, error)) return nullptr;
    return FromBake(std::move(bake), error);
}

std::unique_ptr<Font> Font::FromBake(FontBake bake, std::string& error) {
    if (bake.atlasWidth <= 0 || bake.atlasHeight <= 0 ||
        bake.atlas.size() != static_cast<std::size_t>(bake.atlasWidth) * static_cast<std::size_t>(bake.atlasHeight)) {
        error = "the atlas pixels do not match its size";
        return nullptr;
    }
    if (!(bake.bakeSize > 0)) {
        error = "the bake size is not positive";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    std::fill(std::begin(font->latin_), std::end(font->latin_), -1);
    bool hasFallback = false;
    for (std::size_t i = 0; i < bake.glyphs.size(); ++i) {
        const char32_t cp = bake.glyphs[i].codePoint;
        if (i > 0 && cp <= bake.glyphs[i - 1].codePoint) {
            error = "glyph " + std::to_string(i) + " is out of code point order";
            return nullptr;
        }
        if (cp < 256) font->latin_[cp] = static_cast<std::int32_t>(i);
        if (cp == '?') {
            font->fallback_ = i;
            hasFallback = true;
        }
    }
    if (!hasFallback) {
        error = "the font has no '?' glyph";
        return nullptr;
    }
    font->bake_ = std::move(bake);
    return font;
}

const Glyph& Font::Find(char32_t codePoint) const {
    const std::vector<BakedGlyph>& glyphs = bake_.glyphs;
    if (codePoint < 256) {
        const int index = latin_[codePoint];
        return glyphs[index >= 0 ? static_cast<std::size_t>(index) : fallback_].glyph;
    }
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codePoint,
                                     [](const BakedGlyph& e, char32_t cp) { return e.codePoint < cp; });
    return it != glyphs.end() && it->codePoint == codePoint ? it->glyph : glyphs[fallback_].glyph;
}

}  // namespace render
