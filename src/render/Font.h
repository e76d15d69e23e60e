// The labels' font: a signed-distance atlas, so text stays sharp at every
// size and gets its outline from the same texture. It is baked at build time
// (tools/font/bake_font) into a font atlas file (FontAtlas.h) holding only
// the characters of assets/fonts/glyphs.txt; a start just reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace render {

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  ///< quad around the pen, y up, in bake pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< atlas coordinates (v down the image)
    float advance = 0;                     ///< pen advance in bake pixels
};

struct BakedGlyph {
    char32_t codePoint = 0;
    Glyph glyph;
};

/// Everything a bake makes: what the labels are drawn with.
struct FontBake {
    float bakeSize = 0;       ///< em size in pixels
    float ascent = 0;         ///< bake pixels above the baseline
    float lineHeight = 0;     ///< bake pixels between baselines
    float distanceRange = 0;  ///< bake pixels that one unit (0..1) of the atlas value spans
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<std::uint8_t> atlas;  ///< one byte per texel, rows top first
    std::vector<BakedGlyph> glyphs;   ///< ascending code points
};

class Font {
public:
    /// Reads a font atlas file. Null with `error` naming the file and the
    /// fault when it is missing or broken.
    [[nodiscard]] static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    /// Takes a finished bake. Null when it is inconsistent (glyphs out of
    /// order, no '?', pixels not matching the size).
    [[nodiscard]] static std::unique_ptr<Font> FromBake(FontBake bake, std::string& error);

    /// The glyph of a code point; '?' for one the atlas lacks.
    [[nodiscard]] const Glyph& Find(char32_t codePoint) const;

    [[nodiscard]] float bakeSize() const { return bake_.bakeSize; }
    [[nodiscard]] float ascent() const { return bake_.ascent; }
    [[nodiscard]] float lineHeight() const { return bake_.lineHeight; }
    [[nodiscard]] float distanceRange() const { return bake_.distanceRange; }

    [[nodiscard]] int atlasWidth() const { return bake_.atlasWidth; }
    [[nodiscard]] int atlasHeight() const { return bake_.atlasHeight; }
    /// One byte per texel: 0.5 on the outline, more inside.
    [[nodiscard]] const std::vector<std::uint8_t>& atlas() const { return bake_.atlas; }
    [[nodiscard]] const FontBake& bake() const { return bake_; }

private:
    Font() = default;

    FontBake bake_;
    std::int32_t latin_[256] = {};  // index into bake_.glyphs, -1 when absent
    std::size_t fallback_ = 0;      // index of '?'
};

/// Reads one UTF-8 code point at `i` and moves past it; a broken sequence
/// reads as U+FFFD and moves one byte.
[[nodiscard]] char32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace render
