// Texts that set and move the simulated clock in headless runs: the
// --clock option and the scenario command `clock`.
#pragma once

#include "engine/WallClock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Parses a local time "2026-12-23T09:30:00", "2026-12-23T09:30" or
/// "2026-12-23" (midnight). On failure returns nothing and says why in `error`.
[[nodiscard]] std::optional<engine::LocalDateTime> ParseLocalDateTime(std::string_view text, std::string& error);

/// Parses a signed duration such as "+90m", "-2h", "+1d", "+30s" or
/// "+1h30m" (units d, h, m, s, largest first, each at most once) into
/// microseconds. On failure returns nothing and says why in `error`.
[[nodiscard]] std::optional<std::int64_t> ParseDuration(std::string_view text, std::string& error);

}  // namespace platform
