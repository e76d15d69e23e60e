// The phone's back button: on the main menu it opens and closes the exit
// question; while a menu popup is up, holding it closes that popup. During
// a run no watcher runs, so it does nothing.
#pragma once

#include "game/core/Singleton.h"

#include "engine/Task.h"

#include <functional>

namespace brellow {

class PopUpExit;

class EscapeDetection final : public Singleton<EscapeDetection> {
public:
    using MethodToPass = std::function<void()>;

    /// What a held back button does while a popup is up (the popup's hide).
    MethodToPass methodHere;
    /// Designer-set: the exit question.
    PopUpExit* exitPopUp = nullptr;
    /// True while the exit question is open.
    bool isExitPopupOn = false;

    /// A menu popup showed: the back button now calls `method`.
    void StartEscapeDetection(MethodToPass method);
    /// The main menu showed: after 0.3 s a back press opens the exit question.
    void StartDetectMain();
    /// Stops the watcher; with `isMainMenuScreen` the main menu's watch starts again.
    void StopEscapeDetection(bool isMainMenuScreen);

    /// Timed task: calls methodHere in every frame in which the back button is held.
    engine::Task Detect();
    /// Timed task: 0.3 s, then back presses open and close the exit question.
    engine::Task DetectMain();

    [[nodiscard]] bool IsWatching() const { return IsTaskRunning(detectTask); }

private:
    engine::Seconds pointThreeSec{0.3f};
    engine::TaskHandle detectTask;
};

}  // namespace brellow
