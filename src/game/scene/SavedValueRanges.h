// The saved values a start reads, each brought into the range the game can
// use before any component loads it: counts are never negative nor so large
// that a sum overflows, upgrade steps stay within the bus's, the selected bus
// within the catalogue. A value outside is written back clamped, with one
// warning naming the key. The tamper check stops hand edits; this stops a
// value that passes it (a forged check, an old bug) from breaking the game.
#pragma once

namespace brellow {

struct GameData;

/// Clamps every saved value of the protected store (bound beforehand).
void ClampSavedValues(const GameData& data);

}  // namespace brellow
