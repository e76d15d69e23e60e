#include "render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace render {
namespace {

constexpr int kPadding = 6;          // bake pixels of distance kept around each glyph
constexpr int kOnEdge = 128;
constexpr int kAtlasWidth = 1024;

// Beyond Latin-1: the punctuation, currency and symbols game texts use.
constexpr char32_t kExtraCodePoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                         0x2026, 0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605};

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
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "font " + path + ": cannot be read (missing file?)";
        return nullptr;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto font = FromMemory(std::move(bytes), error);
    if (!font) error = "font " + path + ": " + error;
    return font;
}

std::unique_ptr<Font> Font::FromMemory(std::vector<unsigned char> ttf, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    font->ttf_ = std::move(ttf);
    if (!font->Bake(error)) return nullptr;
    return font;
}

bool Font::Bake(std::string& error) {
    stbtt_fontinfo info;
    const int offset = ttf_.size() >= 12 ? stbtt_GetFontOffsetForIndex(ttf_.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf_.data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, bakeSize_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = ascent * scale;
    lineHeight_ = (ascent - descent + gap) * scale;
    distanceRange_ = static_cast<float>(kPadding) * 255.0f / kOnEdge;

    struct Baked {
        char32_t codePoint;
        Glyph glyph;
        int w, h;
        unsigned char* pixels;
        int x, y;
    };
    std::vector<Baked> baked;
    auto bake = [&](char32_t cp) {
        if (cp != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) return;
        Baked b{cp, {}, 0, 0, nullptr, 0, 0};
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        b.glyph.advance = advance * scale;
        int xoff = 0, yoff = 0;
        b.pixels = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, kOnEdge,
                                         static_cast<float>(kOnEdge) / kPadding, &b.w, &b.h, &xoff, &yoff);
        if (b.pixels) {
            b.glyph.x0 = static_cast<float>(xoff);
            b.glyph.x1 = static_cast<float>(xoff + b.w);
            b.glyph.y0 = static_cast<float>(-(yoff + b.h));
            b.glyph.y1 = static_cast<float>(-yoff);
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
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = std::max(1, y + shelf);
    atlas_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
    for (Baked& b : baked) {
        if (b.pixels) {
            for (int row = 0; row < b.h; ++row) {
                std::copy_n(b.pixels + row * b.w, b.w, atlas_.data() + (b.y + row) * atlasWidth_ + b.x);
            }
            b.glyph.u0 = static_cast<float>(b.x) / atlasWidth_;
            b.glyph.u1 = static_cast<float>(b.x + b.w) / atlasWidth_;
            b.glyph.v0 = static_cast<float>(b.y) / atlasHeight_;
            b.glyph.v1 = static_cast<float>(b.y + b.h) / atlasHeight_;
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        if (b.codePoint < 256) {
            latin_[b.codePoint] = b.glyph;
            hasLatin_[b.codePoint] = true;
        } else {
            extra_.push_back({b.codePoint, b.glyph});
        }
    }
    std::sort(extra_.begin(), extra_.end(), [](const Entry& p, const Entry& q) { return p.codePoint < q.codePoint; });
    if (!hasLatin_[static_cast<unsigned char>('?')]) {
        error = "the font has no '?' glyph";
        return false;
    }
    ttf_.clear();
    ttf_.shrink_to_fit();
    return true;
}

const Glyph& Font::Find(char32_t codePoint) const {
    const Glyph& fallback = latin_[static_cast<unsigned char>('?')];
    if (codePoint < 256) return hasLatin_[codePoint] ? latin_[codePoint] : fallback;
    const auto it = std::lower_bound(extra_.begin(), extra_.end(), codePoint,
                                     [](const Entry& e, char32_t cp) { return e.codePoint < cp; });
    return it != extra_.end() && it->codePoint == codePoint ? it->glyph : fallback;
}

}  // namespace render
