// Where the local analytics stand-ins put their JSON lines: a file on the
// desktop, the console and a short list in localStorage in the browser.
#pragma once

#include <string_view>

namespace platform {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    /// Takes one event as a JSON object on one line (without its newline).
    /// Failures are reported by the sink and never reach the game.
    virtual void Append(std::string_view line) = 0;
};

}  // namespace platform
