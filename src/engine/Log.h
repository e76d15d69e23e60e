// Diagnostic lines with a level. The back end decides where they go
// (standard error on desktop and headless, the console on the web).
#pragma once

#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// Process-wide log. Without a sink installed, lines go to standard error.
class Log {
public:
    static void SetSink(LogSink* sink);
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

private:
    static void Write(LogLevel level, std::string_view line);
};

}  // namespace engine
