/*
 * Converts a FontBake to the bytes of an atlas file and back. The writer stores each row as its
 * difference from the row above, and the reader rebuilds the rows from the top down, so field
 * order and delta must change in both together, along with the version. ReadFontAtlas settles the
 * total size before it reads any glyph, because Reader checks no bounds itself. Glyph order is not
 * checked here; Font::FromBake does that.
 */
#include "render/FontAtlas.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace render {
namespace {

constexpr char kMagic[4] = {'B', 'R', 'F', 'A'};
// Mark, version, four floats and three integers: 36 bytes.
constexpr std::size_t kHeaderSize = 4 + 4 + 4 * 4 + 3 * 4;
// A code point and nine floats: 40 bytes.
constexpr std::size_t kGlyphSize = 4 + 9 * 4;
// Far beyond any bake, small enough that a broken header cannot ask for gigabytes.
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint32_t kMaxGlyphs = 65536;

// Shifts rather than copies memory, so the bytes come out lowest first on any host: 1 becomes 01
// 00 00 00.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(v >> shift));
}
// memcpy, not std::bit_cast: Emscripten's libc++ lacks it.
void PutF32(std::vector<unsigned char>& out, float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(out, bits);
}

// A cursor over borrowed bytes. The caller must have made sure that four bytes remain before each
// read.
struct Reader {
    std::span<const unsigned char> bytes;
    std::size_t at = 0;
    std::uint32_t U32() {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
        at += 4;
        return v;
    }
    float F32() {
        const std::uint32_t bits = U32();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
};

// Undoes the row deltas, eight texels at a time where rows are that wide:
// byte by byte this was most of the atlas's load time in a browser.
void AddRowsAbove(std::vector<std::uint8_t>& atlas, std::size_t width) {
    // Starts at the second row: the first has none above it and is stored as it is.
    std::size_t i = width;
    // Eight texels at once need the eight above them already restored. In a row of 5, the block
    // above would overlap the block being restored and supply raw deltas.
    if (width >= 8) {
        constexpr std::uint64_t kLow = 0x7f7f7f7f7f7f7f7full, kHigh = ~kLow;
        for (; i + 8 <= atlas.size(); i += 8) {
            std::uint64_t texels = 0, above = 0;
            std::memcpy(&texels, &atlas[i], sizeof texels);
            std::memcpy(&above, &atlas[i - width], sizeof above);
            // Each byte mod 256: the low seven bits add without reaching the next byte; the top one is an xor.
            const std::uint64_t sum = ((texels & kLow) + (above & kLow)) ^ ((texels ^ above) & kHigh);
            // For one byte, 0xF0 + 0x20: the low bits give 0x70 + 0x20 = 0x90, and the xor with
            // 0x80 leaves 0x10, which is 0x110 mod 256.
            std::memcpy(&atlas[i], &sum, sizeof sum);
        }
    }
    // Takes the last few texels, or all the rows when they are narrower than eight.
    for (; i < atlas.size(); ++i) atlas[i] = static_cast<std::uint8_t>(atlas[i] + atlas[i - width]);
}

}  // namespace

// Does not validate the bake: sizes that disagree with the pixel count yield a file that
// ReadFontAtlas refuses.
std::vector<unsigned char> WriteFontAtlas(const FontBake& bake) {
    std::vector<unsigned char> out;
    out.reserve(kHeaderSize + bake.glyphs.size() * kGlyphSize + bake.atlas.size());
    for (char c : kMagic) out.push_back(static_cast<unsigned char>(c));
    PutU32(out, kFontAtlasVersion);
    for (float v : {bake.bakeSize, bake.ascent, bake.lineHeight, bake.distanceRange}) PutF32(out, v);
    PutU32(out, static_cast<std::uint32_t>(bake.atlasWidth));
    PutU32(out, static_cast<std::uint32_t>(bake.atlasHeight));
    PutU32(out, static_cast<std::uint32_t>(bake.glyphs.size()));
    for (const BakedGlyph& e : bake.glyphs) {
        const Glyph& g = e.glyph;
        PutU32(out, static_cast<std::uint32_t>(e.codePoint));
        for (float v : {g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, g.advance}) PutF32(out, v);
    }
    const std::size_t width = static_cast<std::size_t>(bake.atlasWidth);
    for (std::size_t i = 0; i < bake.atlas.size(); ++i) {
        // Subtracts the original texel, not the delta already written. A 10 below a 250 is stored
        // as 16, and 250 + 16 wraps back to 10.
        out.push_back(static_cast<unsigned char>(bake.atlas[i] - (i >= width ? bake.atlas[i - width] : 0)));
    }
    return out;
}

bool ReadFontAtlas(std::span<const unsigned char> bytes, FontBake& out, std::string& error) {
    // Covers every header read below, up to the glyph count.
    if (bytes.size() < kHeaderSize) {
        error = "too short for a font atlas (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a font atlas (no BRFA mark at the start)";
        return false;
    }
    Reader in{bytes, sizeof kMagic};
    if (const std::uint32_t version = in.U32(); version != kFontAtlasVersion) {
        error = "font atlas version " + std::to_string(version) + ", this build reads version " +
                std::to_string(kFontAtlasVersion) + " (bake it again)";
        return false;
    }
    FontBake bake;
    bake.bakeSize = in.F32();
    bake.ascent = in.F32();
    bake.lineHeight = in.F32();
    bake.distanceRange = in.F32();
    const std::uint32_t width = in.U32(), height = in.U32(), count = in.U32();
    // Must precede the resize and the size sum, which both rely on these counts being bounded.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || count > kMaxGlyphs) {
        error = "implausible atlas of " + std::to_string(width) + " x " + std::to_string(height) + " texels and " +
                std::to_string(count) + " glyphs";
        return false;
    }
    const std::size_t expected = kHeaderSize + count * kGlyphSize + static_cast<std::size_t>(width) * height;
    // An exact match keeps the glyph reads in bounds and leaves precisely width * height bytes for
    // the texels.
    if (bytes.size() != expected) {
        error = std::to_string(bytes.size()) + " bytes where " + std::to_string(width) + " x " +
                std::to_string(height) + " texels and " + std::to_string(count) + " glyphs take " +
                std::to_string(expected) + " (cut short or padded?)";
        return false;
    }
    bool finite = std::isfinite(bake.bakeSize) && std::isfinite(bake.ascent) && std::isfinite(bake.lineHeight) &&
                  std::isfinite(bake.distanceRange);
    bake.glyphs.resize(count);
    for (BakedGlyph& e : bake.glyphs) {
        e.codePoint = static_cast<char32_t>(in.U32());
        Glyph& g = e.glyph;
        for (float* v : {&g.x0, &g.y0, &g.x1, &g.y1, &g.u0, &g.v0, &g.u1, &g.v1, &g.advance}) {
            *v = in.F32();
            // Gathers the verdict across all glyphs; it is tested once after the loop.
            finite = finite && std::isfinite(*v);
        }
    }
    if (!finite) {
        error = "a metric of the font atlas is not a finite number";
        return false;
    }
    bake.atlasWidth = static_cast<int>(width);
    bake.atlasHeight = static_cast<int>(height);
    // From pointers, which copy as one block; span iterators go byte by byte.
    bake.atlas.assign(bytes.data() + in.at, bytes.data() + bytes.size());
    // Needs the whole atlas in place, since each row builds on the restored one above.
    AddRowsAbove(bake.atlas, width);
    // The caller's bake is replaced only here, so a failed read leaves it untouched.
    out = std::move(bake);
    return true;
}

}  // namespace render
