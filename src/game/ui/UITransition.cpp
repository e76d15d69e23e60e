/*
 * Runs a transition as timed tasks on the screen's component. Animate clears the screen's tasks
 * and starts Animation, whose base version starts RunTransition. That loop finishes in
 * OnAnimationEnd, which BaseUI can also call early, so an end step cannot rely on the curve having
 * run to its end.
 */
#include "game/ui/UITransition.h"

#include "game/ui/BaseUI.h"

#include "engine/Scene.h"
#include "engine/Ui.h"

namespace brellow {

void UITransition::Animate(BaseUI* baseUI) {
    if (engine::Canvas* canvas = baseUI->Canvas()) canvas->SetEnabled(true);
    // A transition still running here is cut off without its end step.
    baseUI->StopAllTasks();
    baseUI->StartTask(Animation(baseUI));
}

engine::Task UITransition::Animation(BaseUI* baseUI) {
    baseUI->StartTask(RunTransition(baseUI));
    co_await engine::NextFrame{};
}

engine::Task UITransition::RunTransition(BaseUI* baseUI) {
    float elapsed = 0.0f;
    OnAnimationStart(baseUI);
    while (elapsed < animationTime) {
        // elapsed is below animationTime here, so a zero time never divides. Progress 1 is not
        // sampled: 0.5 s with 0.25 s frames samples at 0 and 0.5, and the final pose is left to
        // the end step.
        OnAnimationRunning(baseUI, animationCurve.Evaluate(elapsed / animationTime));
        elapsed += baseUI->scene().time().deltaTime;
        co_await engine::NextFrame{};
    }
    // Stops every task of the screen, this one included.
    OnAnimationEnd(baseUI);
}

void UITransition::OnAnimationStart(BaseUI* /*baseUI*/) { isAnimationRunning = true; }

void UITransition::OnAnimationRunning(BaseUI* /*baseUI*/, float /*perc*/) {}

void UIShowAnimation::OnAnimationEnd(BaseUI* baseUI) {
    // Tasks are stopped and the flag cleared before the event, so tasks that a listener starts on
    // the screen survive.
    baseUI->StopAllTasks();
    isAnimationRunning = false;
    baseUI->OnShowEnded.Invoke();
}

void UIHideAnimation::OnAnimationEnd(BaseUI* baseUI) {
    baseUI->StopAllTasks();
    isAnimationRunning = false;
    baseUI->Disable();
    baseUI->OnHideEnded.Invoke();
}

}  // namespace brellow
