// The font atlas file: a FontBake written at build time (tools/bake_font)
// so that a start reads the atlas instead of baking it from the font.
//
// Little-endian. Header: "BRFA", u32 version, f32 bakeSize, ascent,
// lineHeight, distanceRange, u32 atlasWidth, atlasHeight, glyphCount.
// Then per glyph u32 code point and f32 x0 y0 x1 y1 u0 v0 u1 v1 advance,
// ascending. Then atlasWidth * atlasHeight bytes of distance, rows top first,
// each row less the row above (mod 256): gzip on the wire packs the smooth
// distances a third smaller that way.
#pragma once

#include "render/Font.h"

#include <span>
#include <string>
#include <vector>

namespace render {

inline constexpr char kFontAtlasExtension[] = ".fontatlas";
inline constexpr std::uint32_t kFontAtlasVersion = 1;

[[nodiscard]] std::vector<unsigned char> WriteFontAtlas(const FontBake& bake);
/// False with `error` naming what is wrong when the bytes are not a whole
/// atlas file of this version.
[[nodiscard]] bool ReadFontAtlas(std::span<const unsigned char> bytes, FontBake& out, std::string& error);

}  // namespace render
