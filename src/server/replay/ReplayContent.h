// What a replay plays, apart from how its text is laid out: its commands and
// their words, without comments, blank lines, spacing or dump lines (which
// only print). A copy of someone's replay is known by it whatever its layout.
#pragma once

#include "sim/Scenario.h"

#include <string>
#include <vector>

namespace server {

/// Hex of SHA-256 over the commands of a screened replay.
[[nodiscard]] std::string ReplayContentHash(const std::vector<sim::Command>& commands);

}  // namespace server
