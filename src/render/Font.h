// A font baked once into a signed-distance atlas with stb_truetype: text
// stays sharp at every size and gets its outline from the same texture.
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

class Font {
public:
    /// Reads and bakes a TrueType file. Null with `error` set when the file
    /// is missing or not a font.
    [[nodiscard]] static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    [[nodiscard]] static std::unique_ptr<Font> FromMemory(std::vector<unsigned char> ttf, std::string& error);

    /// The glyph of a code point; '?' for one the atlas lacks.
    [[nodiscard]] const Glyph& Find(char32_t codePoint) const;

    /// Em size the atlas was baked at, in pixels.
    [[nodiscard]] float bakeSize() const { return bakeSize_; }
    [[nodiscard]] float ascent() const { return ascent_; }       ///< bake pixels above the baseline
    [[nodiscard]] float lineHeight() const { return lineHeight_; }  ///< bake pixels between baselines
    /// Distance in bake pixels that one unit (0..1) of the atlas value spans.
    [[nodiscard]] float distanceRange() const { return distanceRange_; }

    [[nodiscard]] int atlasWidth() const { return atlasWidth_; }
    [[nodiscard]] int atlasHeight() const { return atlasHeight_; }
    /// One byte per texel: 0.5 on the outline, more inside.
    [[nodiscard]] const std::vector<std::uint8_t>& atlas() const { return atlas_; }

private:
    Font() = default;
    bool Bake(std::string& error);

    struct Entry {
        char32_t codePoint;
        Glyph glyph;
    };
    std::vector<unsigned char> ttf_;
    Glyph latin_[256] = {};
    bool hasLatin_[256] = {};
    std::vector<Entry> extra_;  // sorted by code point
    float bakeSize_ = 48;
    float ascent_ = 0, lineHeight_ = 0, distanceRange_ = 0;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    std::vector<std::uint8_t> atlas_;
};

/// Reads one UTF-8 code point at `i` and moves past it; a broken sequence
/// reads as U+FFFD and moves one byte.
[[nodiscard]] char32_t NextCodePoint(std::string_view text, std::size_t& i);

}  // namespace render
