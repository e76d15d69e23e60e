// The portrait reference canvas fitted into a window: the largest 9:16
// rectangle that fits, centred, with bars on the other sides. The world and
// the UI are both drawn inside it, so a pointer maps to the same place in both.
#pragma once

#include "engine/Math.h"

namespace render {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

/// Pixel rectangle of the canvas inside a window, origin bottom left.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 0;  ///< window pixels per reference pixel; 0 when nothing fits
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

/// Fits the canvas into a `width` x `height` window; any size is accepted
/// (zero or negative gives an empty viewport).
[[nodiscard]] Viewport FitCanvas(int width, int height);

/// A window point (origin top left, as window systems report it) in
/// reference-canvas pixels (origin bottom left). Points in the bars map
/// outside [0, 1080] x [0, 1920]; an empty viewport maps everything to the centre.
[[nodiscard]] engine::Vec2 WindowToCanvas(const Viewport& viewport, engine::Vec2 point, int windowHeight);

}  // namespace render
