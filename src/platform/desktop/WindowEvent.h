// What the desktop window reports, queued in arrival order so the session
// can apply it between frames (and tests can feed it without a window).
#pragma once

#include "engine/Input.h"
#include "engine/Math.h"

namespace platform {

struct WindowEvent {
    enum class Type {
        PointerDown,   ///< primary button pressed at `point`
        PointerUp,     ///< released at `point`
        PointerMove,   ///< moved to `point`
        KeyDown,
        KeyUp,
        Iconified,     ///< `flag`: minimised (true) or restored
        Focused,       ///< `flag`: focus gained (true) or lost
        Resized,       ///< window `width` x `height` (window units), framebuffer `fbWidth` x `fbHeight` pixels
        Close,
    };
    Type type = Type::Close;
    engine::Vec2 point;  ///< window units, origin top left
    engine::Key key = engine::Key::Escape;
    bool flag = false;
    int width = 0, height = 0, fbWidth = 0, fbHeight = 0;
};

}  // namespace platform
