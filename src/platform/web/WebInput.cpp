/*
 * Browser events arrive at the free callbacks, which recover the WebInput from the user pointer
 * and hand over CSS coordinates. The methods then reduce touch and mouse to a single pointer,
 * convert its position to canvas units and pass it to the current engine::Input. `primaryTouch_`
 * and `mouseHeld_` decide which source owns the pointer, so a release is forwarded only for a
 * press that was accepted. What a callback returns tells the browser whether to skip its own
 * handling of the event.
 */
#include "platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <cstring>

namespace platform {
namespace {

WebInput& Self(void* userData) { return *static_cast<WebInput*>(userData); }

EM_BOOL TouchStart(int, const EmscriptenTouchEvent* e, void* user) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) Self(user).OnTouchStart(t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    // Runs after the presses above, so OnFingers can consume a pointer press that this same event
    // began.
    Self(user).OnFingers(e->numTouches);
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL TouchMove(int, const EmscriptenTouchEvent* e, void* user) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) Self(user).OnTouchMove(t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    return EM_TRUE;
}

EM_BOOL TouchEnd(int, const EmscriptenTouchEvent* e, void* user) {
    // The list still holds the fingers being lifted, marked as changed. With two down and one
    // lifted, numTouches is 2 and `remaining` ends at 1.
    int remaining = 0;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) Self(user).OnTouchEnd(t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
        else ++remaining;
    }
    Self(user).OnFingers(remaining);
    return EM_TRUE;
}

EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // Only the main button plays; others stay with the browser. Moves are exempt because no button
    // changed, which makes their button field meaningless.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const float x = static_cast<float>(e->targetX);
    const float y = static_cast<float>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN: Self(user).OnMouseDown(x, y); break;
        case EMSCRIPTEN_EVENT_MOUSEUP: Self(user).OnMouseUp(x, y); break;
        default: Self(user).OnMouseMove(x, y); break;
    }
    return EM_TRUE;
}

EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return Self(user).OnKey(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat) ? EM_TRUE : EM_FALSE;
}

// Blur is only observed, so the browser's own handling goes on.
EM_BOOL Blur(int, const EmscriptenFocusEvent*, void* user) {
    Self(user).OnBlur();
    return EM_FALSE;
}

}  // namespace

// The callbacks hold `this` until the destructor clears them, so the object has to stay at one
// address. `selector_` is a borrowed pointer, used again in the destructor, and must live as long.
WebInput::WebInput(const char* canvasSelector) : selector_(canvasSelector) {
    emscripten_set_touchstart_callback(selector_, this, EM_FALSE, TouchStart);
    emscripten_set_touchmove_callback(selector_, this, EM_FALSE, TouchMove);
    emscripten_set_touchend_callback(selector_, this, EM_FALSE, TouchEnd);
    // A cancelled touch ends like a lifted one; otherwise `primaryTouch_` would stay taken and
    // block later touches.
    emscripten_set_touchcancel_callback(selector_, this, EM_FALSE, TouchEnd);
    emscripten_set_mousedown_callback(selector_, this, EM_FALSE, Mouse);
    emscripten_set_mousemove_callback(selector_, this, EM_FALSE, Mouse);
    // On the window, so a release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, Blur);
}

WebInput::~WebInput() {
    emscripten_set_touchstart_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

// Forgets any held pointer, so the new target never gets a release for a press it did not see. The
// old target is not told.
void WebInput::SetTarget(engine::Input* input) {
    input_ = input;
    primaryTouch_ = -1;
    mouseHeld_ = false;
}

void WebInput::SetSurface(float pixelsPerCssPixel, const render::Viewport& viewport, int bufferHeight) {
    pixelsPerCss_ = pixelsPerCssPixel;
    viewport_ = viewport;
    bufferHeight_ = bufferHeight;
}

// Scales first, then maps through the viewport: at 2 buffer pixels per CSS pixel, CSS (100, 50)
// becomes (200, 100) before WindowToCanvas.
engine::Vec2 WebInput::ToCanvas(float cssX, float cssY) const {
    return render::WindowToCanvas(viewport_, {cssX * pixelsPerCss_, cssY * pixelsPerCss_}, bufferHeight_);
}

void WebInput::OnTouchStart(int identifier, float cssX, float cssY) {
    if (primaryTouch_ != -1) return;  // a second finger changes nothing
    // Claimed even without a target, so the matching end still clears it.
    primaryTouch_ = identifier;
    if (input_) input_->PointerPressed(ToCanvas(cssX, cssY));
}

void WebInput::OnTouchMove(int identifier, float cssX, float cssY) {
    if (identifier == primaryTouch_ && input_) input_->PointerMoved(ToCanvas(cssX, cssY));
}

void WebInput::OnTouchEnd(int identifier, float cssX, float cssY) {
    // Touch end is the gesture that unlocks audio on mobile browsers.
    Gesture();
    // Checked after Gesture(), so lifting any finger counts as a gesture. A second finger still
    // down does not take over as primary; the next new touch does.
    if (identifier != primaryTouch_) return;
    primaryTouch_ = -1;
    if (input_) input_->PointerReleased(ToCanvas(cssX, cssY));
}

void WebInput::OnFingers(int count) {
    // Three fingers at once are the debug view's switch, never a press of the game.
    const bool gesture = count >= kDebugFingers;
    // Acts only on crossing the threshold: going from 2 to 3 fingers presses the key, 3 to 4 does
    // nothing, 4 to 2 releases it.
    if (gesture == debugGesture_ || !input_) return;
    debugGesture_ = gesture;
    if (gesture) {
        // The first finger may already have pressed something in the game, so the pointer is
        // consumed before the debug key goes down.
        input_->ConsumePointer();
        input_->KeyPressed(engine::Key::Debug);
    } else {
        input_->KeyReleased(engine::Key::Debug);
    }
}

void WebInput::OnMouseDown(float cssX, float cssY) {
    Gesture();
    // While a touch is held, the mouse cannot start a second press.
    if (mouseHeld_ || primaryTouch_ != -1) return;
    mouseHeld_ = true;
    if (input_) input_->PointerPressed(ToCanvas(cssX, cssY));
}

void WebInput::OnMouseMove(float cssX, float cssY) {
    // Moves are sent with no button held too, so hovering reaches the game.
    if (primaryTouch_ == -1 && input_) input_->PointerMoved(ToCanvas(cssX, cssY));
}

void WebInput::OnMouseUp(float cssX, float cssY) {
    // The window also reports releases of presses that began outside the canvas; those are dropped
    // here.
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    if (input_) input_->PointerReleased(ToCanvas(cssX, cssY));
}

bool WebInput::OnKey(const char* code, bool down, bool repeat) {
    // Runs for every key down, including repeats and keys missing from the table below.
    if (down) Gesture();
    static constexpr struct {
        const char* code;
        engine::Key key;
    } kKeys[] = {{"Escape", engine::Key::Escape}, {"KeyC", engine::Key::C},
                 {"Space", engine::Key::Space},   {"Enter", engine::Key::Enter},
                 {"NumpadEnter", engine::Key::Enter}, {"F1", engine::Key::Debug}};
    for (const auto& entry : kKeys) {
        if (std::strcmp(code, entry.code) != 0) continue;
        // Auto-repeat is not forwarded, yet the key is still claimed, so the browser does not act
        // on it either.
        if (input_ && !repeat) down ? input_->KeyPressed(entry.key) : input_->KeyReleased(entry.key);
        return true;
    }
    return false;
}

// Releases may never arrive once focus is gone, so everything held is let go now. A late touch end
// then matches no primary touch and is ignored.
void WebInput::OnBlur() {
    primaryTouch_ = -1;
    debugGesture_ = false;
    mouseHeld_ = false;
    if (input_) input_->ReleaseAll();
}

void WebInput::Gesture() {
    // The handler is optional, and calling an empty std::function would throw. It runs on each
    // gesture, so it must tolerate repeats.
    if (onGesture_) onGesture_();
}

}  // namespace platform
