/*
 * Checks the font tools from parsing to the finished program. The first tests call the glyph set
 * parser, the C++ and JSON text scanners and the TrueType baker directly, gathering what the
 * scanners report as pairs of place and text. The last one writes small source files to a
 * temporary folder and runs the built program on them through a shell, judging its exit code and
 * output.
 */
#include "GlyphSet.h"
#include "TextScan.h"
#include "TrueTypeBake.h"

#include "engine/ReadFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using Texts = std::vector<std::pair<std::string, std::string>>;

Texts CppStrings(const std::string& source) {
    Texts texts;
    font_tools::ScanCppStrings(source, [&](const std::string& where, const std::string& text) {
        texts.emplace_back(where, text);
    });
    return texts;
}

TEST(GlyphSet, ReadsRangesAndSingleCodePointsAndNamesTheFaultyLine) {
    std::string error;
    // Covers a comment line, a blank line, words after a code point and lower-case hex. U+003F
    // comes after the letters here but first in the result, so the set is expected in ascending
    // order.
    const auto set = font_tools::GlyphSet::Parse("# comment\nU+0041..U+0043  letters\n\nU+003F\nU+00e9 e acute\n",
                                                 "set.txt", error);
    ASSERT_TRUE(set) << error;
    EXPECT_EQ(set->codePoints(), (std::vector<char32_t>{'?', 'A', 'B', 'C', 0xE9}));
    EXPECT_TRUE(set->Contains('B'));
    EXPECT_FALSE(set->Contains('D'));

    // Lines are counted from 1. The last case names no line, because a missing '?' is a fault of
    // the whole set.
    const struct {
        const char* text;
        const char* message;
    } faults[] = {
        {"U+003F\nA..Z\n", "set.txt:2: expected a code point"},
        {"U+003F\nU+0041..\n", "set.txt:2: expected the code point that ends the range"},
        {"U+0043..U+0041\nU+003F\n", "set.txt:1: the range ends before it starts"},
        {"U+003FX\n", "set.txt:1: a space must part"},
        {"U+0000..U+FFFF\n", "set.txt:1: a range of more than"},
        {"U+0041..U+005A\n", "must hold '?'"},
    };
    for (const auto& fault : faults) {
        error.clear();
        EXPECT_FALSE(font_tools::GlyphSet::Parse(fault.text, "set.txt", error)) << fault.text;
        EXPECT_NE(error.find(fault.message), std::string::npos) << fault.text << " -> " << error;
    }
}

TEST(TextScan, FindsStringLiteralsWithTheirLinesAndSkipsCommentsAndCharacters) {
    const std::string source =
        "// \"not a text\" in a comment\n"
        "/* \"nor\n this\" */ auto a = \"Caf\\u00e9\";\n"
        "char c = '\"'; int n = 1'000'000; auto b = u8\"x\\\"y\";\n"
        "auto r = R\"json({\"k\": \"\\n\"})json\";\n"
        "auto d = \"tab\\there\\x41\";\n";
    const Texts texts = CppStrings(source);
    const Texts expected = {{"line 3", "Caf\xC3\xA9"},
                            {"line 4", "x\"y"},
                            {"line 5", "{\"k\": \"\\n\"}"},
                            {"line 6", "tab\there" "A"}};
    EXPECT_EQ(texts, expected);
}

TEST(TextScan, VisitsEveryStringValueOfJsonAndRejectsBrokenJson) {
    Texts texts;
    std::string error;
    ASSERT_TRUE(font_tools::ScanJsonTexts(R"({"title": "Hi", "rows": [{"name": "A"}, 3, true], "n": 1})",
                                          [&](const std::string& where, const std::string& text) {
                                              texts.emplace_back(where, text);
                                          },
                                          error));
    // Keys, numbers and booleans are not reported, only string values. The order expected is that
    // of the keys, so /rows/0/name precedes /title although the title is written first.
    EXPECT_EQ(texts, (Texts{{"/rows/0/name", "A"}, {"/title", "Hi"}}));
    EXPECT_FALSE(font_tools::ScanJsonTexts("{\"a\": ", [](const std::string&, const std::string&) {}, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

std::vector<unsigned char> BundledFont() {
    std::string bytes;
    // An ASSERT would need a function returning void. With EXPECT the test is marked as failed and
    // goes on with whatever was read.
    EXPECT_TRUE(engine::ReadFile(BRELLOW_TEST_FONT, bytes));
    return {bytes.begin(), bytes.end()};
}

TEST(TrueTypeBake, BakesExactlyTheAskedGlyphsAndNamesTheOnesTheFontLacks) {
    const std::vector<unsigned char> ttf = BundledFont();
    // The checks below rely on these positions: 0 is the space and 4 is 'g'.
    const std::vector<char32_t> asked = {' ', '0', '?', 'A', 'g'};
    render::FontBake bake;
    std::string error;
    ASSERT_TRUE(font_tools::BakeTrueType(ttf, asked, bake, error)) << error;
    ASSERT_EQ(bake.glyphs.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(bake.glyphs[i].codePoint, asked[i]);
    // The atlas holds one element per pixel. The cast widens the first factor, so the product is
    // computed as size_t.
    EXPECT_EQ(bake.atlas.size(), static_cast<std::size_t>(bake.atlasWidth) * bake.atlasHeight);
    // 'g' reaches below the baseline; the space has no pixels but an advance.
    EXPECT_LT(bake.glyphs[4].glyph.y0, 0);
    EXPECT_GT(bake.glyphs[0].glyph.advance, 0);
    EXPECT_EQ(bake.glyphs[0].glyph.x1, bake.glyphs[0].glyph.x0);

    // '?' baked without trouble above, so the failure can only come from U+4E2D.
    const std::vector<char32_t> cjk = {'?', 0x4E2D};
    EXPECT_FALSE(font_tools::BakeTrueType(ttf, cjk, bake, error));
    EXPECT_NE(error.find("no glyph for U+4E2D"), std::string::npos) << error;
    EXPECT_FALSE(font_tools::BakeTrueType(std::vector<unsigned char>(64, 0x41), asked, bake, error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

// The build's check, run as the build runs it.
int RunCheck(const std::vector<std::string>& files, std::string& output) {
    std::string command = std::string(BRELLOW_BAKE_FONT_PATH) + " --check " + BRELLOW_GLYPH_SET;
    // The single quotes let a path hold spaces; a path with a single quote in it would break the
    // command.
    for (const std::string& file : files) command += " '" + file + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // -1 is no possible exit code, so a command that could not be run matches neither 0 nor 1 in
    // the tests.
    if (!pipe) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The output has been read to its end by now, so the program cannot be stuck on a full pipe
    // while pclose waits for it.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GlyphCheck, ATextWithACharacterOutsideTheAtlasFailsTheBuildNamingFileAndPlace) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "glyph-check";
    std::filesystem::create_directories(dir);
    const std::string json = (dir / "ui.json").string(), cpp = (dir / "Labels.cpp").string();
    std::ofstream(json) << R"({"screens": {"MainMenu": {"title": "Caf\u00e9 Bus", "id": "ok"}}})";
    std::ofstream(cpp) << "// \xE2\x80\x94 a dash in a comment is no text\nauto a = \"ok\";\nauto b = \"go \xE2\x86\x92\";\n";

    std::string output;
    EXPECT_EQ(RunCheck({json, cpp}, output), 1) << output;
    EXPECT_NE(output.find(json + ": /screens/MainMenu/title: the text \"Caf\xC3\xA9 Bus\" uses U+00E9"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(cpp + ": line 3: the text \"go \xE2\x86\x92\" uses U+2192"), std::string::npos) << output;
    EXPECT_EQ(output.find("line 1"), std::string::npos) << output;

    // Here \n is a JSON escape, so the text contains a real line break. The check must accept it
    // along with the digits and signs.
    std::ofstream(json, std::ios::trunc) << R"({"title": "Bus\nStop 12:30 - 50%"})";
    std::ofstream(cpp, std::ios::trunc) << "auto a = \"ok\";\n";
    output.clear();
    EXPECT_EQ(RunCheck({json, cpp}, output), 0) << output;
}

}  // namespace
