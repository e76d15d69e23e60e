/*
 * Loads a baked font, checks it and looks up its glyphs. Load reads the file and passes the
 * decoded bake to FromBake, which builds the index that Find depends on; a Font exists only once
 * those checks pass. NextCodePoint turns label text into the code points that Find takes.
 */
#include "render/Font.h"

#include "render/FontAtlas.h"

#include "engine/ReadFile.h"

#include <algorithm>
#include <memory>
#include <span>

namespace render {
// Needs i < text.size(), since the lead byte is read unchecked. Overlong forms and surrogates are
// not rejected.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask strips the length bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
    char32_t cp = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80) {
            // Moves one byte only, so the byte that broke the sequence is read again as a possible
            // start.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += length;
    return cp;
}

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::string bytes;
    if (!engine::ReadFile(path, bytes)) {
        error = "font atlas " + path + ": cannot be read (missing file? tools/font/bake_font makes it)";
        return nullptr;
    }
    FontBake bake;
    const std::span<const unsigned char> atlas(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::unique_ptr<Font> font;
    if (ReadFontAtlas(atlas, bake, error)) font = FromBake(std::move(bake), error);
    if (!font) error = "font atlas " + path + ": " + error;
    return font;
}

std::unique_ptr<Font> Font::FromBake(FontBake bake, std::string& error) {
    if (bake.atlasWidth <= 0 || bake.atlasHeight <= 0 ||
        bake.atlas.size() != static_cast<std::size_t>(bake.atlasWidth) * static_cast<std::size_t>(bake.atlasHeight)) {
        error = "the atlas pixels do not match its size";
        return nullptr;
    }
    // Written as a negation so that NaN is refused as well.
    if (!(bake.bakeSize > 0)) {
        error = "the bake size is not positive";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    std::fill(std::begin(font->latin_), std::end(font->latin_), -1);
    bool hasFallback = false;
    for (std::size_t i = 0; i < bake.glyphs.size(); ++i) {
        const char32_t cp = bake.glyphs[i].codePoint;
        // Find's binary search needs strictly ascending code points, so a duplicate is refused
        // too.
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
    // Moved last, as the loop above still reads it; the indices stay valid because the glyph order
    // does not change.
    font->bake_ = std::move(bake);
    return font;
}

const Glyph& Font::Find(char32_t codePoint) const {
    const std::vector<BakedGlyph>& glyphs = bake_.glyphs;
    if (codePoint < 256) {
        const int index = latin_[codePoint];
        return glyphs[index >= 0 ? static_cast<std::size_t>(index) : fallback_].glyph;
    }
    // Lands on the first glyph not below codePoint, which may be a different one or the end, hence
    // the check before use.
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codePoint,
                                     [](const BakedGlyph& e, char32_t cp) { return e.codePoint < cp; });
    return it != glyphs.end() && it->codePoint == codePoint ? it->glyph : glyphs[fallback_].glyph;
}

}  // namespace render
