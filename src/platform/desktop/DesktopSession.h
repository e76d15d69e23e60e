// Applies window events to a running scene: the mouse is the primary
// pointer (mapped onto the canvas, which it fits to the window; the frame's
// hit test presses the UI element under it); keys go to Input; minimising or losing focus pauses
// the game, restoring and refocusing resume it; closing asks to quit.
#pragma once

#include "platform/desktop/WindowEvent.h"

#include "render/CanvasFit.h"

#include "engine/Scene.h"

namespace platform {

class DesktopSession {
public:
    explicit DesktopSession(engine::Scene& scene);

    /// Window size in window units, which pointer events are measured in.
    void SetWindowSize(int width, int height);
    void Handle(const WindowEvent& event);

    [[nodiscard]] bool closeRequested() const { return closeRequested_; }
    [[nodiscard]] const render::Viewport& viewport() const { return viewport_; }
    /// A window point in reference-canvas pixels.
    [[nodiscard]] engine::Vec2 ToCanvas(engine::Vec2 windowPoint) const;

private:
    void UpdatePause();

    engine::Scene& scene_;
    render::Viewport viewport_;
    int windowHeight_ = 0;
    bool iconified_ = false;
    bool unfocused_ = false;
    bool closeRequested_ = false;
};

}  // namespace platform
