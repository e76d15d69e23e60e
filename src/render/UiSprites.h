// The built-in sprite set of the UI: shapes drawn by the UI shader from
// signed distances, so they are crisp at any size and need no texture.
#pragma once

#include <string_view>

namespace render {

enum class UiShape : int {
    Panel = 0,   ///< rounded rectangle (Image::cornerRadius), the empty sprite
    Circle,
    Ring,
    Coin,
    Gauge,       ///< a 270-degree dial arc with ticks, open at the bottom
    Needle,      ///< a blade from a round heel at the bottom edge to a sharp tip at the top: pivot (0.5, 0) turns it about its heel
    Star,
    Arrow,       ///< pointing up
    Text,        ///< a glyph of the font atlas
    Arc,         ///< a thin rim of the circle (the outer tenth): gauge zones with a radial fill
};

/// The shape of a sprite name; false for a name not in the set.
[[nodiscard]] bool FindSprite(std::string_view name, UiShape& shape);

/// Sprites named "word:TEXT" draw TEXT in the image's colour, with a drop
/// shadow, as large as fits the image: rating words and floating notices
/// that read without a texture. True (and `text` set) for such a name.
[[nodiscard]] bool FindWordSprite(std::string_view name, std::string_view& text);

}  // namespace render
