/*
 * Carries page events to one LifecycleListener. Visibility and WebGL context events come through
 * html5.h with the instance as user data, while pagehide and pageshow go from JavaScript listeners
 * through exported C functions that find it in `g_lifecycle`. The constructor sets that pointer
 * before hooking the page, and the destructor unhooks before clearing it.
 */
#include "platform/web/WebLifecycle.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cassert>

namespace platform {
namespace {

// The exported page functions get no user pointer, so this is their only way to the instance; null
// while none exists.
WebLifecycle* g_lifecycle = nullptr;

EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    LifecycleListener& listener = static_cast<WebLifecycle*>(user)->listener();
    e->hidden ? listener.OnHidden() : listener.OnVisible();
    return EM_FALSE;
}

EM_BOOL ContextLost(int, const void*, void* user) {
    static_cast<WebLifecycle*>(user)->listener().OnContextLost();
    return EM_TRUE;  // handled: without it the browser never gives the context back
}

EM_BOOL ContextRestored(int, const void*, void* user) {
    static_cast<WebLifecycle*>(user)->listener().OnContextRestored();
    return EM_TRUE;
}

}  // namespace
}  // namespace platform

extern "C" {
EMSCRIPTEN_KEEPALIVE void brellow_on_pagehide() {
    if (platform::g_lifecycle) platform::g_lifecycle->listener().OnPageHide();
}
EMSCRIPTEN_KEEPALIVE void brellow_on_pageshow(int persisted) {
    // An ordinary first load fires pageshow too, with `persisted` 0, and must not count as a
    // return.
    if (platform::g_lifecycle && persisted) platform::g_lifecycle->listener().OnPageRestored();
}
}

// html5.h has no pagehide; pageshow with persisted set means the tab came back from the cache.
EM_JS(void, brellow_watch_page, (int on), {
    if (!Module.brellowPageHandlers) {
        // Made once and kept on Module, because removeEventListener needs the very function
        // objects that were added; fresh arrow functions would match nothing.
        Module.brellowPageHandlers = {
            hide: () => _brellow_on_pagehide(),
            show: (e) => _brellow_on_pageshow(e.persisted ? 1 : 0),
        };
    }
    const h = Module.brellowPageHandlers;
    if (on) {
        window.addEventListener('pagehide', h.hide);
        window.addEventListener('pageshow', h.show);
    } else {
        window.removeEventListener('pagehide', h.hide);
        window.removeEventListener('pageshow', h.show);
    }
});

namespace platform {

WebLifecycle::WebLifecycle(const char* canvasSelector, LifecycleListener& listener)
    : selector_(canvasSelector), listener_(listener) {
    assert(!g_lifecycle && "one WebLifecycle at a time");
    g_lifecycle = this;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, Visibility);
    emscripten_set_webglcontextlost_callback(selector_, this, EM_FALSE, ContextLost);
    emscripten_set_webglcontextrestored_callback(selector_, this, EM_FALSE, ContextRestored);
    brellow_watch_page(1);
}

WebLifecycle::~WebLifecycle() {
    brellow_watch_page(0);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextlost_callback(selector_, nullptr, EM_FALSE, nullptr);
    emscripten_set_webglcontextrestored_callback(selector_, nullptr, EM_FALSE, nullptr);
    g_lifecycle = nullptr;
}

// Asks for the current state, since the callback reports only changes. A failed query counts as
// visible.
bool WebLifecycle::Hidden() {
    EmscriptenVisibilityChangeEvent state{};
    return emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.hidden;
}

}  // namespace platform
