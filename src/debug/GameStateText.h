// The debug view's picture of the game: screen and popups, the bus's
// behaviour, gear and speeds, the gauge and its tap window, coins and rate,
// the multiplier and the daily reward, as text lines in a fixed buffer.
#pragma once

#include <cstddef>

namespace brellow {
class Game;
}

namespace debug {

/// Writes the lines into `out` (NUL-terminated, cut to fit `size`).
void WriteGameState(brellow::Game& game, char* out, std::size_t size);

}  // namespace debug
