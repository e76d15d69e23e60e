// The transcendental functions the game logic uses, computed the same on
// every back end: only +, -, *, / and sqrt (which IEEE 754 rounds exactly)
// in double precision, so a run recorded in the browser (WebAssembly, musl's
// libm) replays bit for bit on the desktop and the server (glibc's libm),
// which need not agree in the last place. Accurate to a few units of the
// double's last place, so as floats they match the C library's almost always.
#pragma once

namespace engine::exact {

[[nodiscard]] double Sin(double radians);
[[nodiscard]] double Cos(double radians);
[[nodiscard]] double Atan(double x);
/// The angle of (x, y) in (-pi, pi]; 0 for (0, 0).
[[nodiscard]] double Atan2(double y, double x);
/// For x in [-1, 1]; outside it is clamped.
[[nodiscard]] double Asin(double x);

}  // namespace engine::exact
