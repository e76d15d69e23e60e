#include "platform/web/WebApplication.h"

#include "engine/Log.h"
#include "platform/common/OpenableUrl.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

EM_JS(void, brellow_wake_lock, (int keepAwake), {
    const nav = navigator;
    if (!nav.wakeLock) return;
    if (!keepAwake) {
        if (Module.brellowWakeLock) Module.brellowWakeLock.release().catch(() => {});
        Module.brellowWakeLock = null;
        return;
    }
    // Refused while the page is hidden: the game asks again on its next change.
    nav.wakeLock.request('screen').then((lock) => { Module.brellowWakeLock = lock; }).catch(() => {});
});

EM_JS(void, brellow_open_url, (const char* url), {
    try { window.open(UTF8ToString(url), '_blank', 'noopener'); } catch (e) {}
});

EM_JS(void, brellow_download_canvas, (const char* selector, const char* fileName), {
    const canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return;
    try {
        const link = document.createElement('a');
        link.download = UTF8ToString(fileName);
        link.href = canvas.toDataURL('image/png');
        link.click();
    } catch (e) {
        console.warn('screenshot failed: ' + e);
    }
});

namespace platform {

void WebApplication::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
    ApplyFrameRate();
}

void WebApplication::MainLoopStarted() {
    loopRunning_ = true;
    ApplyFrameRate();
}

void WebApplication::ApplyFrameRate() const {
    // Timing set before the loop exists is refused by the runtime.
    if (!loopRunning_) return;
    // Frames follow the display; 30 on a 60 Hz display is every second refresh.
    const int interval = targetFrameRate_ <= 0 ? 1 : std::max(1, static_cast<int>(std::lround(60.0 / targetFrameRate_)));
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

void WebApplication::SetScreenSleep(bool allowed) { brellow_wake_lock(allowed ? 0 : 1); }

void WebApplication::OpenUrl(std::string_view url) {
    // The desktop's rule: a javascript:, data: or file: address would run or read in the page.
    if (!IsOpenableUrl(url)) {
        engine::Log::Warning(RefusedUrlMessage(url));
        return;
    }
    brellow_open_url(std::string(url).c_str());
}

void WebApplication::FrameDrawn() {
    if (screenshot_.empty()) return;
    // Inside the frame's callback the drawing buffer still holds the frame.
    brellow_download_canvas(selector_, std::exchange(screenshot_, {}).c_str());
}

bool WebApplication::TakeQuitRequest() { return std::exchange(quitRequested_, false); }

}  // namespace platform
