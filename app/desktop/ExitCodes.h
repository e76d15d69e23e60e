// What brellow's exit code says: 0 closed normally, 2 bad command line or
// broken game data, 3 no display (use brellow-sim or the web build), 4 no
// usable OpenGL ES 3 context, or the context was lost.
#pragma once

namespace desktop {

inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoDisplay = 3;
inline constexpr int kExitGraphics = 4;

}  // namespace desktop
