// engine::Log lines to the browser console at their level (info, warn, error).
#pragma once

#include "engine/Log.h"

namespace platform {

class ConsoleLog final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view line) override;
};

}  // namespace platform
