// Lays a label out in its rectangle: '\n' breaks lines, long lines wrap at
// spaces (a single word wider than the line overflows it), the block is
// centred vertically and each line aligned left, centre or right. No allocation.
#pragma once

#include "engine/Ui.h"
#include "render/Font.h"
#include "render/UiLayout.h"

#include <string_view>

namespace render {

struct GlyphQuad {
    float x0, y0, x1, y1;  ///< element space, y up
    float u0, v0, u1, v1;
};

struct TextBlock {
    int quads = 0;      ///< quads written (at most the capacity)
    int lines = 0;
    float width = 0;    ///< widest line, reference pixels
    float height = 0;   ///< lines times line height
};

/// Lines beyond this many are dropped.
inline constexpr int kMaxTextLines = 64;

/// Writes up to `capacity` glyph quads of `text` at `fontSize` (em, reference
/// pixels) into `out`. A zero-width rectangle does not wrap.
TextBlock LayoutText(const Font& font, std::string_view text, float fontSize, engine::TextAlignment alignment,
                     const UiRect& rect, GlyphQuad* out, int capacity);

}  // namespace render
