// Collects the engine log's lines while alive, so a test can check what was
// reported and that nothing else was.
#pragma once

#include "engine/Log.h"

#include <string>
#include <vector>

namespace testing_support {

class LogCapture final : public engine::LogSink {
public:
    struct Line {
        engine::LogLevel level;
        std::string text;
    };

    LogCapture() { engine::Log::SetSink(this); }
    ~LogCapture() override { engine::Log::SetSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(engine::LogLevel level, std::string_view line) override { lines.push_back({level, std::string(line)}); }

    [[nodiscard]] std::size_t Count(engine::LogLevel level) const {
        std::size_t n = 0;
        for (const Line& line : lines) n += line.level == level ? 1 : 0;
        return n;
    }

    std::vector<Line> lines;
};

}  // namespace testing_support
