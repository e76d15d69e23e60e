// The scenario language's names of the keys the game reads.
#pragma once

#include "engine/Input.h"

#include <optional>
#include <string_view>

namespace sim {

/// The scenario word of a key ("escape", "c", "space", "enter").
[[nodiscard]] std::string_view KeyName(engine::Key key);
/// The key a scenario word names ("back" is the escape key too).
[[nodiscard]] std::optional<engine::Key> ParseKeyName(std::string_view word);

}  // namespace sim
