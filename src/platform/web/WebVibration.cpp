#include "platform/web/WebVibration.h"

#include "platform/services/LocalVibration.h"

#include <emscripten/emscripten.h>

EM_JS(int, brellow_can_vibrate, (), { return typeof navigator !== 'undefined' && 'vibrate' in navigator ? 1 : 0; });

EM_JS(void, brellow_vibrate, (int milliseconds), {
    // Refused before the first user gesture, and in some frames: never a failure.
    try { navigator.vibrate(milliseconds); } catch (e) {}
});

namespace platform {

bool WebVibration::Supported() { return brellow_can_vibrate() != 0; }

void WebVibration::Vibrate(int milliseconds, int amplitude) {
    if (recorder_) TraceVibration(*recorder_, milliseconds, amplitude);
    if (milliseconds > 0 && Supported()) brellow_vibrate(milliseconds);
}

}  // namespace platform
