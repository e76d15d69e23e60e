/*
 * Writes font atlases to bytes, reads them back and damages them on purpose, to check the file
 * format and the errors its reader gives. The atlas baked by the build is loaded once and shared
 * by the tests that need real glyphs; AtlasFile turns it into bytes that a test can store or patch
 * at fixed offsets. Bytes become a font in two steps, ReadFontAtlas and then Font::FromBake, and
 * either can refuse with a message. Font::Load starts from a path instead and names the file in
 * its errors.
 */
#include "render/Font.h"
#include "render/FontAtlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The atlas the build baked (tools/font/bake_font).
const render::Font& BuiltAtlas() {
    // A local static, so the file is loaded at the first call and the same font is returned
    // afterwards.
    static std::unique_ptr<render::Font> font = [] {
        std::string error;
        auto f = render::Font::Load(BRELLOW_FONT_ATLAS, error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return *font;
}

// Returns a new vector each time, so a test can change its copy without touching the shared atlas.
std::vector<unsigned char> AtlasFile() { return render::WriteFontAtlas(BuiltAtlas().bake()); }

// Where the file's fields sit (render/FontAtlas.h).
constexpr std::size_t kWidthAt = 24, kGlyphCountAt = 32, kGlyphsAt = 36, kGlyphSize = 40;

// Writes the lowest byte first whatever the machine's own byte order: 2 becomes 02 00 00 00.
void PutU32(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<unsigned char>(v >> (8 * k));
}
std::uint32_t GetU32(const std::vector<unsigned char>& bytes, std::size_t at) {
    std::uint32_t v = 0;
    // The cast comes before the shift, because a byte of 0x80 or more moved up by 24 bits would
    // not fit a signed int.
    for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(bytes[at + k]) << (8 * k);
    return v;
}

// Compares the bits of the floats, so even 0 and -0 count as different. Copying the fields into
// arrays keeps any padding in the struct out of the comparison.
void ExpectSameGlyph(const render::Glyph& a, const render::Glyph& b, char32_t cp) {
    const float av[] = {a.x0, a.y0, a.x1, a.y1, a.u0, a.v0, a.u1, a.v1, a.advance};
    const float bv[] = {b.x0, b.y0, b.x1, b.y1, b.u0, b.v0, b.u1, b.v1, b.advance};
    EXPECT_EQ(std::memcmp(av, bv, sizeof av), 0) << "U+" << std::hex << static_cast<unsigned>(cp);
}

TEST(FontAtlas, AWrittenAtlasLoadsBackTheSameGlyphsMetricsAndPixels) {
    const render::Font& built = BuiltAtlas();
    const std::filesystem::path dir = std::filesystem::path(BRELLOW_TEST_OUTPUT) / "font-atlas";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (std::string("Same") + render::kFontAtlasExtension);
    const std::vector<unsigned char> bytes = AtlasFile();
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // Load reads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));

    std::string error;
    const auto loaded = render::Font::Load(file.string(), error);
    ASSERT_TRUE(loaded) << error;
    // These comparisons are exact, floats included, because writing and reading must not round
    // anything.
    EXPECT_EQ(loaded->bakeSize(), built.bakeSize());
    EXPECT_EQ(loaded->ascent(), built.ascent());
    EXPECT_EQ(loaded->lineHeight(), built.lineHeight());
    EXPECT_EQ(loaded->distanceRange(), built.distanceRange());
    EXPECT_EQ(loaded->atlasWidth(), built.atlasWidth());
    EXPECT_EQ(loaded->atlasHeight(), built.atlasHeight());
    EXPECT_TRUE(loaded->atlas() == built.atlas()) << "atlas pixels differ";
    ASSERT_EQ(loaded->bake().glyphs.size(), built.bake().glyphs.size());
    for (const render::BakedGlyph& e : built.bake().glyphs) {
        ExpectSameGlyph(loaded->Find(e.codePoint), e.glyph, e.codePoint);
    }
    // Absent code points fall back to '?' in both.
    ExpectSameGlyph(loaded->Find(U'\u4E2D'), built.Find('?'), U'\u4E2D');
}

TEST(FontAtlas, PixelsSurviveTheFileAtEveryRowWidth) {
    // Narrower than, equal to and wider than the eight texels decoded at once, with ragged ends.
    const int sizes[][2] = {{1, 4}, {7, 3}, {8, 3}, {9, 5}, {21, 4}, {1024, 3}};
    // A width of 21, for example, is two groups of eight and five texels left over, while 1 and 7
    // never fill a group.
    for (const auto& [width, height] : sizes) {
        render::FontBake bake;
        // No glyphs are added, and ReadFontAtlas is expected to accept that; only the pixels
        // matter here.
        bake.bakeSize = 48;
        bake.atlasWidth = width;
        bake.atlasHeight = height;
        bake.atlas.resize(static_cast<std::size_t>(width * height));
        // Steps that wrap around 0 and 255 from row to row.
        for (std::size_t i = 0; i < bake.atlas.size(); ++i) bake.atlas[i] = static_cast<std::uint8_t>(i * 97 + (i / 3) * 201);
        render::FontBake read;
        std::string error;
        ASSERT_TRUE(render::ReadFontAtlas(render::WriteFontAtlas(bake), read, error)) << error;
        EXPECT_TRUE(read.atlas == bake.atlas) << width << " x " << height;
    }
}

TEST(FontAtlas, ABrokenAtlasIsAClearErrorNamingTheFault) {
    const std::vector<unsigned char> good = AtlasFile();
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* message;
    };
    // Each case spoils a single thing in an otherwise good file, apart from the empty one, so the
    // message can be traced to that fault.
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "too short"});
    cases.push_back({"cut short", {good.begin(), good.end() - 1}, "cut short"});
    cases.push_back({"padded", good, "cut short or padded"});
    // One byte more than the header accounts for, the opposite of the case before.
    cases.back().bytes.push_back(0);
    cases.push_back({"bad magic", good, "not a font atlas"});
    cases.back().bytes[0] = 'X';
    cases.push_back({"other version", good, "version 2"});
    // The version is the 32-bit number right after the four magic bytes.
    PutU32(cases.back().bytes, 4, 2);
    cases.push_back({"huge glyph count", good, "implausible"});
    PutU32(cases.back().bytes, kGlyphCountAt, 0xFFFFFFFF);
    cases.push_back({"zero width", good, "implausible"});
    PutU32(cases.back().bytes, kWidthAt, 0);
    cases.push_back({"NaN advance", good, "not a finite number"});
    // The advance is the last float of the first glyph record, at 36 + 40 - 4 = 72. 0x7FC00000 is
    // the bit pattern of a quiet NaN.
    PutU32(cases.back().bytes, kGlyphsAt + kGlyphSize - 4, 0x7FC00000);
    cases.push_back({"glyphs out of order", good, "out of code point order"});
    // A record begins with its code point. The first is set to one more than the second: if the
    // second were 33, the first would become 34 and the order would be broken.
    PutU32(cases.back().bytes, kGlyphsAt, GetU32(good, kGlyphsAt + kGlyphSize) + 1);
    // The '?' record taken out, the count lowered with it: a whole file without the fallback.
    cases.push_back({"no '?'", good, "no '?' glyph"});
    {
        std::vector<unsigned char>& bytes = cases.back().bytes;
        const std::uint32_t count = GetU32(good, kGlyphCountAt);
        for (std::size_t at = kGlyphsAt; at < kGlyphsAt + count * kGlyphSize; at += kGlyphSize) {
            if (GetU32(bytes, at) != '?') continue;
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + kGlyphSize));
            // With the old count the file would be refused as cut short, before anyone looked for
            // the missing glyph.
            PutU32(bytes, kGlyphCountAt, count - 1);
            // The loop's bound still uses the old count, so it must not go on after the erase.
            break;
        }
    }

    for (const Case& c : cases) {
        std::string error;
        render::FontBake bake;
        std::unique_ptr<render::Font> font;
        // Only bytes that pass the reader get this far. A fault the reader does not look for can
        // still be refused here, and error holds the message of whichever step refused.
        if (render::ReadFontAtlas(c.bytes, bake, error)) font = render::Font::FromBake(std::move(bake), error);
        EXPECT_FALSE(font) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(FontAtlas, AMissingOrBrokenAtlasFileNamesTheFileAndTheFault) {
    const std::filesystem::path dir = std::filesystem::path(BRELLOW_TEST_OUTPUT) / "font-atlas-broken";
    std::filesystem::create_directories(dir);
    const std::string atlas = (dir / (std::string("Game") + render::kFontAtlasExtension)).string();
    // Four bytes are fewer than the 36 that come before the first glyph, so the length is what
    // gets reported.
    std::ofstream(atlas, std::ios::binary) << "BRFA";

    std::string error;
    EXPECT_FALSE(render::Font::Load(atlas, error));
    // ReadFontAtlas sees only bytes and cannot know the path, so Load has to add it to the
    // message.
    EXPECT_NE(error.find(atlas), std::string::npos) << error;
    EXPECT_NE(error.find("too short"), std::string::npos) << error;

    // Cleared so that text from the first failure cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(render::Font::Load((dir / "Missing.fontatlas").string(), error));
    EXPECT_NE(error.find("Missing.fontatlas: cannot be read"), std::string::npos) << error;
}

}  // namespace
