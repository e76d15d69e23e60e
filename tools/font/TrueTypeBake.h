// Bakes chosen glyphs of a TrueType font into a signed-distance atlas with
// stb_truetype, at build time: the game only ever loads the result.
#pragma once

#include "render/Font.h"

#include <span>
#include <string>
#include <vector>

namespace font_tools {

/// False with `error` set when the bytes are not a TrueType font or the font
/// has no glyph for one of `codePoints` (ascending; the space needs none).
[[nodiscard]] bool BakeTrueType(const std::vector<unsigned char>& ttf, std::span<const char32_t> codePoints,
                                render::FontBake& out, std::string& error);

}  // namespace font_tools
