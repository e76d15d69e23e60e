// bake_font FONT.ttf OUT.fontatlas: bakes the labels' atlas from a TrueType
// font exactly as render::Font does at start, and writes it as a font atlas
// file (render/FontAtlas.h) that a start loads without baking.
#include "render/Font.h"
#include "render/FontAtlas.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bake_font FONT.ttf OUT" << render::kFontAtlasExtension << "\n";
        return 2;
    }
    // Read the TrueType bytes here: Font::Load would prefer an old atlas beside them.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "bake_font: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto font = render::Font::FromMemory(std::move(ttf), error);
    if (!font) {
        std::cerr << "bake_font: " << argv[1] << ": " << error << "\n";
        return 1;
    }
    const std::vector<unsigned char> bytes = render::WriteFontAtlas(font->bake());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "bake_font: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "bake_font: " << argv[2] << ": " << font->bake().glyphs.size() << " glyphs, " << font->atlasWidth()
              << " x " << font->atlasHeight() << " texels, " << bytes.size() << " bytes\n";
    return 0;
}
