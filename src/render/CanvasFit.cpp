/*
 * Sizes the UI canvas to a window and maps window points back onto it, both through the one scale
 * held in Viewport.
 */
#include "render/CanvasFit.h"

#include <cmath>

namespace render {

Viewport FitCanvas(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    Viewport v;
    v.width = width;
    v.height = height;
    // Match the narrower side: the reference's width on tall windows, its height on wide ones.
    const bool taller = static_cast<float>(width) * kCanvasHeight < static_cast<float>(height) * kCanvasWidth;
    // A 1920 x 1080 window takes the height: scale 0.5625, canvas about 3413 x 1920.
    v.scale = taller ? static_cast<float>(width) / kCanvasWidth : static_cast<float>(height) / kCanvasHeight;
    v.canvas = {static_cast<float>(width) / v.scale, static_cast<float>(height) / v.scale};
    return v;
}

engine::Vec2 WindowToCanvas(const Viewport& viewport, engine::Vec2 point, int windowHeight) {
    if (viewport.empty() || viewport.scale <= 0) return viewport.canvas * 0.5f;
    const float fromBottom = static_cast<float>(windowHeight) - point.y;
    // The y flip comes first because the viewport's offset is measured from the bottom left.
    return {(point.x - static_cast<float>(viewport.x)) / viewport.scale,
            (fromBottom - static_cast<float>(viewport.y)) / viewport.scale};
}

}  // namespace render
