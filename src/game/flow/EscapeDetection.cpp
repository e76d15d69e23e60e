#include "game/flow/EscapeDetection.h"

#include "game/screens/popups/PopUpExit.h"

#include "engine/Input.h"

namespace brellow {

void EscapeDetection::StartEscapeDetection(MethodToPass method) {
    StopTask(detectTask);
    methodHere = std::move(method);
    detectTask = StartTask(Detect());
}

void EscapeDetection::StartDetectMain() {
    isExitPopupOn = false;
    // A watcher whose handle were overwritten here could never be stopped
    // again and would go on reacting during runs.
    StopTask(detectTask);
    detectTask = StartTask(DetectMain());
}

void EscapeDetection::StopEscapeDetection(bool isMainMenuScreen) {
    StopTask(detectTask);
    if (!isMainMenuScreen) return;
    isExitPopupOn = false;
    detectTask = StartTask(DetectMain());
}

engine::Task EscapeDetection::Detect() {
    for (;;) {
        if (GetInput().GetKey(engine::Key::Escape) && methodHere) {
            // A copy: the call may hand a new method in.
            const MethodToPass method = methodHere;
            method();
        }
        co_await engine::NextFrame{};
    }
}

engine::Task EscapeDetection::DetectMain() {
    // The press that closed a popup, or one still held, is not seen.
    co_await pointThreeSec;
    while (!isExitPopupOn) {
        if (GetInput().GetKeyDown(engine::Key::Escape) && exitPopUp) {
            exitPopUp->Show();
            isExitPopupOn = true;
        }
        co_await engine::NextFrame{};
    }
    while (isExitPopupOn) {
        if (GetInput().GetKeyDown(engine::Key::Escape) && exitPopUp) exitPopUp->Hide();
        co_await engine::NextFrame{};
    }
}

}  // namespace brellow
