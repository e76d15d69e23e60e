// The scenario language's parser on any text: it reports "line N: ..." or
// gives commands whose figures are finite and in range, never crashes.
#include "sim/Scenario.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sim::ParseResult result = sim::ParseScenario(std::string(reinterpret_cast<const char*>(data), size));
    if (!result.error.empty()) {
        if (result.error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const sim::Command& command : result.commands) {
        if (!std::isfinite(command.seconds) || command.seconds < 0 || command.count < 0) std::abort();
    }
    return 0;
}
