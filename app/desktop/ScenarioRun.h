// `brellow --scenario FILE`: the headless runner's script played in the
// window (see WindowFrontEnd).
#pragma once

#include <vector>

namespace desktop {

/// With `--scenario FILE` the command line is the headless runner's: its
/// options, and FILE as the script; `--size WIDTHxHEIGHT` (taken out here)
/// sets the window, so a script can be seen on any screen shape. False for
/// the window game's own command line.
[[nodiscard]] bool TakeScenarioArgs(int argc, char** argv, std::vector<const char*>& simArgs, const char*& size);

/// Plays the script; returns the program's exit code.
[[nodiscard]] int RunScenario(const std::vector<const char*>& simArgs, const char* size);

}  // namespace desktop
