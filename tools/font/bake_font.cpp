// bake_font: the labels' atlas, made at build time.
//
//   bake_font FONT.ttf GLYPHS.txt OUT.fontatlas
//       bakes the characters of GLYPHS.txt (assets/fonts/glyphs.txt) from the
//       font into a font atlas file (render/FontAtlas.h), the only form of the
//       font the game loads.
//   bake_font --check GLYPHS.txt FILE...
//       fails, naming each file, place and character, when a text of FILE (a
//       .json file's string values, a C++ file's string literals) uses a
//       character the atlas lacks, so the build fails instead of the label.
//
// Exit codes: 0 done, 1 a text or file at fault, 2 bad command line.
#include "GlyphSet.h"
#include "TextScan.h"
#include "TrueTypeBake.h"

#include "engine/ReadFile.h"
#include "render/Font.h"
#include "render/FontAtlas.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kExitFault = 1;
constexpr int kExitUsage = 2;

int Usage() {
    std::fprintf(stderr,
                 "usage: bake_font FONT.ttf GLYPHS.txt OUT%s\n"
                 "       bake_font --check GLYPHS.txt FILE...\n",
                 render::kFontAtlasExtension);
    return kExitUsage;
}

std::optional<font_tools::GlyphSet> ReadGlyphSet(const std::string& path) {
    std::string text, error;
    if (!engine::ReadFile(path, text)) {
        std::fprintf(stderr, "bake_font: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    auto set = font_tools::GlyphSet::Parse(text, path, error);
    if (!set) std::fprintf(stderr, "bake_font: %s\n", error.c_str());
    return set;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

int Check(const std::string& glyphsPath, int count, char** files) {
    const auto set = ReadGlyphSet(glyphsPath);
    if (!set) return kExitFault;
    int faults = 0;
    for (int f = 0; f < count; ++f) {
        const std::string path = files[f];
        std::string bytes, error;
        if (!engine::ReadFile(path, bytes)) {
            std::fprintf(stderr, "bake_font: cannot read %s\n", path.c_str());
            ++faults;
            continue;
        }
        const auto visit = [&](const std::string& where, const std::string& text) {
            for (std::size_t i = 0; i < text.size();) {
                const char32_t cp = render::NextCodePoint(text, i);
                // A line break is layout, not a glyph.
                if (cp == '\n' || set->Contains(cp)) continue;
                std::fprintf(stderr,
                             "%s: %s: the text \"%s\" uses U+%04X, which the labels' atlas lacks: add it to %s "
                             "or use another character\n",
                             path.c_str(), where.c_str(), text.c_str(), static_cast<unsigned>(cp), glyphsPath.c_str());
                ++faults;
                break;
            }
        };
        if (EndsWith(path, ".json")) {
            if (!font_tools::ScanJsonTexts(bytes, visit, error)) {
                std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
                ++faults;
            }
        } else {
            font_tools::ScanCppStrings(bytes, visit);
        }
    }
    return faults == 0 ? 0 : kExitFault;
}

int Bake(const std::string& fontPath, const std::string& glyphsPath, const std::string& outPath) {
    const auto set = ReadGlyphSet(glyphsPath);
    if (!set) return kExitFault;
    std::string ttf, error;
    if (!engine::ReadFile(fontPath, ttf)) {
        std::fprintf(stderr, "bake_font: cannot read %s\n", fontPath.c_str());
        return kExitFault;
    }
    render::FontBake bake;
    if (!font_tools::BakeTrueType(std::vector<unsigned char>(ttf.begin(), ttf.end()), set->codePoints(), bake,
                                  error)) {
        std::fprintf(stderr, "bake_font: %s: %s\n", fontPath.c_str(), error.c_str());
        return kExitFault;
    }
    const std::vector<unsigned char> bytes = render::WriteFontAtlas(bake);
    std::FILE* out = std::fopen(outPath.c_str(), "wb");
    const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const bool closed = out && std::fclose(out) == 0;
    if (!written || !closed) {
        std::fprintf(stderr, "bake_font: cannot write %s\n", outPath.c_str());
        std::remove(outPath.c_str());
        return kExitFault;
    }
    std::printf("bake_font: %s: %zu glyphs, %d x %d texels, %zu bytes\n", outPath.c_str(), bake.glyphs.size(),
                bake.atlasWidth, bake.atlasHeight, bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string_view(argv[1]) == "--check") return Check(argv[2], argc - 3, argv + 3);
    if (argc == 4 && std::string_view(argv[1]).substr(0, 2) != "--") return Bake(argv[1], argv[2], argv[3]);
    return Usage();
}
