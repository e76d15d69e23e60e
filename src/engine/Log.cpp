/*
 * Sends each line to the one installed sink, or to standard error with its level in front when
 * there is none.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogSink* g_sink = nullptr;
}

void Log::SetSink(LogSink* sink) { g_sink = sink; }
void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    if (g_sink) {
        g_sink->Write(level, line);
        return;
    }
    static constexpr const char* kPrefix[] = {"info", "warning", "error"};
    // A string_view need not end in a zero, so its length is passed too; kPrefix must keep the
    // order of LogLevel.
    std::fprintf(stderr, "%s: %.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(line.size()), line.data());
}

}  // namespace engine
