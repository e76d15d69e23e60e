// The three full screens.
#pragma once

#include <cstdint>
#include <string_view>

namespace brellow {

enum class ScreenEnum : std::int32_t { MainMenu = 0, GamePlay = 1, GameOver = 2 };

/// "MainMenu", "GamePlay" or "GameOver" (the trace and dump name).
[[nodiscard]] std::string_view ToString(ScreenEnum screen);

}  // namespace brellow
