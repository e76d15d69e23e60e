/*
 * Fits the fixed portrait canvas into a window's pixels and maps window points back to canvas
 * coordinates through the rectangle that the fit produced.
 */
#include "render/Letterbox.h"

#include <cmath>

namespace render {

Viewport FitCanvas(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // The tighter side decides: a 1920x1080 window gives min(1.78, 0.5625), so the canvas is
    // 608x1080 (607.5 rounds up) at x = 656.
    const float scale = std::fmin(width / kCanvasWidth, height / kCanvasHeight);
    Viewport v;
    v.width = static_cast<int>(std::lround(kCanvasWidth * scale));
    v.height = static_cast<int>(std::lround(kCanvasHeight * scale));
    // A 1-pixel window still gets a 1-pixel canvas rather than none.
    if (v.width < 1) v.width = 1;
    if (v.height < 1) v.height = 1;
    if (v.width > width) v.width = width;
    if (v.height > height) v.height = height;
    v.x = (width - v.width) / 2;
    v.y = (height - v.height) / 2;
    v.scale = scale;
    return v;
}

engine::Vec2 WindowToCanvas(const Viewport& viewport, engine::Vec2 point, int windowHeight) {
    if (viewport.empty() || viewport.scale <= 0) return {kCanvasWidth / 2, kCanvasHeight / 2};
    const float fromBottom = static_cast<float>(windowHeight) - point.y;
    // Divides by the rounded size rather than by scale, so the rectangle's far edges land on 1080
    // and 1920.
    return {(point.x - static_cast<float>(viewport.x)) * kCanvasWidth / static_cast<float>(viewport.width),
            (fromBottom - static_cast<float>(viewport.y)) * kCanvasHeight / static_cast<float>(viewport.height)};
}

}  // namespace render
