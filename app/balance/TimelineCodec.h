// A Timeline as bytes, so a profile played in a child process comes back to
// the parent that writes the report.
#pragma once

#include "balance/Timeline.h"

#include <optional>
#include <string>

namespace balance {

[[nodiscard]] std::string EncodeTimeline(const Timeline& timeline);
/// Nothing when `bytes` is not a whole encoded timeline.
[[nodiscard]] std::optional<Timeline> DecodeTimeline(const std::string& bytes);

}  // namespace balance
