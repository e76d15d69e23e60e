// The portrait reference canvas fitted to a window with no bars: the world
// fills the whole window, and the UI's canvas keeps the reference's 1080
// width (on shapes taller than 9:16) or 1920 height (on wider ones), so
// the other side grows to the window's shape. Screens anchor their
// elements to the canvas's edges and corners.
#pragma once

#include "engine/Math.h"

namespace render {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;

/// The window's pixels (origin bottom left) and the canvas shown in them.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 0;         ///< window pixels per reference pixel; 0 when nothing fits
    engine::Vec2 canvas{kCanvasWidth, kCanvasHeight};  ///< the canvas's size in reference pixels
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
};

/// Fits the canvas to a `width` x `height` window; any size is accepted
/// (zero or negative gives an empty viewport with the portrait canvas).
[[nodiscard]] Viewport FitCanvas(int width, int height);

/// A window point (origin top left, as window systems report it) in canvas
/// pixels (origin bottom left); an empty viewport maps everything to the centre.
[[nodiscard]] engine::Vec2 WindowToCanvas(const Viewport& viewport, engine::Vec2 point, int windowHeight);

}  // namespace render
