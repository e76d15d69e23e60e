// The colours of the game's screens and popups: bright, saturated faces on
// a deep blue, white labels with the renderer's dark outline.
#pragma once

#include "engine/Math.h"

namespace brellow::palette {

inline constexpr engine::Color kOrange{1.0f, 0.6f, 0.1f, 1};
inline constexpr engine::Color kGreen{0.2f, 0.8f, 0.33f, 1};
inline constexpr engine::Color kBlue{0.16f, 0.58f, 1.0f, 1};
inline constexpr engine::Color kPurple{0.56f, 0.36f, 0.98f, 1};
inline constexpr engine::Color kPink{1.0f, 0.32f, 0.54f, 1};
inline constexpr engine::Color kTeal{0.1f, 0.76f, 0.78f, 1};
inline constexpr engine::Color kYellow{1.0f, 0.84f, 0.18f, 1};
inline constexpr engine::Color kRed{0.95f, 0.24f, 0.24f, 1};
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kPanel{0.25f, 0.31f, 0.9f, 1};
inline constexpr engine::Color kPanelInset{0.16f, 0.2f, 0.62f, 1};
inline constexpr engine::Color kDim{0.03f, 0.02f, 0.12f, 0.62f};
inline constexpr engine::Color kShade{0.03f, 0.02f, 0.12f, 0.32f};  ///< pills behind HUD figures

inline constexpr float kButtonCorner = 40;
inline constexpr float kPanelCorner = 56;

/// `color` with alpha `a`.
[[nodiscard]] constexpr engine::Color WithAlpha(engine::Color color, float a) { return {color.r, color.g, color.b, a}; }

}  // namespace brellow::palette
