/*
 * Passes messages to optional JavaScript hooks looked up by name on Module, and wakes audio
 * contexts directly through the AL library object.
 */
#include "platform/web/WebPage.h"

#include <emscripten/emscripten.h>

#include <string>

EM_JS(void, brellow_page_call, (const char* hook, const char* text), {
    const name = UTF8ToString(hook);
    if (typeof Module[name] === 'function') Module[name](UTF8ToString(text));
});

EM_JS(void, brellow_resume_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (const id in AL.contexts) {
        const ctx = AL.contexts[id];
        if (ctx && ctx.audioCtx && ctx.audioCtx.state === 'suspended') ctx.audioCtx.resume();
    }
});

namespace platform::page {
namespace {
// A string_view need not end in NUL, which UTF8ToString relies on, hence the copy; it lives until
// the call returns.
void Call(const char* hook, std::string_view text) { brellow_page_call(hook, std::string(text).c_str()); }
}  // namespace

void ShowStorageProblem(std::string_view message) { Call("brellowStorageProblem", message); }
void ShowFatal(std::string_view message) { Call("brellowFatal", message); }
void HideFatal() { Call("brellowHideFatal", ""); }
void FirstFrameDrawn() { Call("brellowFirstFrame", ""); }
void ResumeAudio() { brellow_resume_audio(); }

}  // namespace platform::page
