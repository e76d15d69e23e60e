// Touch, mouse and keyboard of the page fed into the scene's input through
// emscripten/html5.h. The first touch is the primary pointer; a second touch
// while one is held is ignored. Escape is the back button. A user gesture
// (touch end, mouse down, key down) also resumes the audio context, which
// browsers keep suspended until one.
#pragma once

#include "engine/Input.h"
#include "render/CanvasFit.h"

#include <functional>

namespace platform {

class WebInput {
public:
    /// `canvasSelector` names the canvas element ("#canvas"); registers the callbacks.
    explicit WebInput(const char* canvasSelector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    /// Where events go; null drops them (between games).
    void SetTarget(engine::Input* input);

    /// The canvas as it is drawn: CSS pixels to drawing-buffer pixels, the
    /// viewport (the whole buffer, with its canvas) and the buffer height. Call after every resize.
    void SetSurface(float pixelsPerCssPixel, const render::Viewport& viewport, int bufferHeight);

    /// Called on the first gesture of each kind that may unlock audio.
    void SetGestureHandler(std::function<void()> onGesture) { onGesture_ = std::move(onGesture); }

    // html5.h entry points.
    void OnTouchStart(int identifier, float cssX, float cssY);
    void OnTouchMove(int identifier, float cssX, float cssY);
    void OnTouchEnd(int identifier, float cssX, float cssY);
    /// Fingers on the screen after a touch event: three or more press the debug key.
    void OnFingers(int count);
    void OnMouseDown(float cssX, float cssY);
    void OnMouseMove(float cssX, float cssY);
    void OnMouseUp(float cssX, float cssY);
    /// `code` is KeyboardEvent.code; returns whether the key is the game's.
    bool OnKey(const char* code, bool down, bool repeat);
    void OnBlur();

private:
    [[nodiscard]] engine::Vec2 ToCanvas(float cssX, float cssY) const;
    void Gesture();

    const char* selector_;
    engine::Input* input_ = nullptr;
    std::function<void()> onGesture_;
    float pixelsPerCss_ = 1.0f;
    render::Viewport viewport_;
    int bufferHeight_ = 0;
    int primaryTouch_ = -1;  // identifier of the held primary touch, -1 when none
    bool mouseHeld_ = false;
    static constexpr int kDebugFingers = 3;
    bool debugGesture_ = false;  // three fingers are down: the debug key is held
};

}  // namespace platform
