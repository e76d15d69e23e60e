/*
 * Gathers the session script and its event trace in two growing strings, filled by callbacks that
 * the recorder and the trace writer call. Script() flushes the recorder before reading, and
 * Download() hands that text to the browser through a temporary link.
 */
#include "web/WebRecording.h"

#include <emscripten/emscripten.h>

#include <cstdio>

EM_JS(int, brellow_page_asks_recording, (), {
    return new URLSearchParams(location.search).has('record') ? 1 : 0;
});

EM_JS(void, brellow_download_text, (const char* name, const char* text), {
    const blob = new Blob([UTF8ToString(text)], { type: 'text/plain' });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

namespace web {
namespace {
// A long session is a few megabytes; growing the text now and then is fine.
constexpr std::size_t kReserved = 1 << 20;
}  // namespace

bool WebRecording::Requested() { return brellow_page_asks_recording() != 0; }

// The callbacks capture `this`, so the object must stay at one address while it records. Both
// strings are declared before session_ and trace_, and so exist before either callback can run.
WebRecording::WebRecording(const engine::WallClock& realClock)
    : session_(realClock, [this](std::string_view text) { script_.append(text); }),
      trace_([this](std::string_view line) { traceText_.append(line).append(1, '\n'); }) {
    script_.reserve(kReserved);
    traceText_.reserve(kReserved);
}

std::string WebRecording::Script() {
    session_.Flush();
    // The closing command goes on the returned copy only, so script_ can keep growing and Script()
    // can be called again.
    return script_ + "dump\n";
}

void WebRecording::Download() {
    const engine::LocalDateTime t = session_.clock().NowLocal();
    char name[64];
    std::snprintf(name, sizeof name, "brellow-session-%04d%02d%02d-%02d%02d%02d.txt", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    brellow_download_text(name, Script().c_str());
}

}  // namespace web
