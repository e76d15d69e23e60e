/*
 * Passes each log line to the browser console through JavaScript, first copying the view into a
 * null-terminated string because UTF8ToString stops at the terminator.
 */
#include "platform/web/ConsoleLog.h"

#include <emscripten/emscripten.h>

#include <string>

EM_JS(void, brellow_console, (int level, const char* line), {
    const text = UTF8ToString(line);
    if (level === 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.info(text);
});

namespace platform {

void ConsoleLog::Write(engine::LogLevel level, std::string_view line) {
    brellow_console(static_cast<int>(level), std::string(line).c_str());
}

}  // namespace platform
