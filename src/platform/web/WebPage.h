// What the game tells the page around it (web/index.html): problems to show,
// the first drawn frame, the audio unlock. Each call is harmless when the
// page lacks the hook.
#pragma once

#include <string_view>

namespace platform::page {

/// Shows the storage banner with `message`; play goes on.
void ShowStorageProblem(std::string_view message);
/// Replaces the game with `message` (the game cannot run or has ended).
void ShowFatal(std::string_view message);
/// Takes that message away: the game runs again.
void HideFatal();
/// Hides the loading indicator and marks the moment for the benchmark.
void FirstFrameDrawn();
/// Resumes every suspended Web Audio context (call inside a user gesture).
void ResumeAudio();

}  // namespace platform::page
