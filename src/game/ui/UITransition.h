// Show and hide transitions: designer data assets that move or scale a
// screen's content over `animationTime`, shaped by `animationCurve`. The
// timed task runs on the screen's own component, so stopping the screen's
// tasks stops its transition. Per-run state lives here: one transition
// object animates one screen at a time.
#pragma once

#include "engine/Curve.h"
#include "engine/Task.h"

namespace brellow {

class BaseUI;

/// The timing loop shared by UIShowAnimation and UIHideAnimation.
class UITransition {
public:
    virtual ~UITransition() = default;

    float animationTime = 0.0f;  ///< seconds
    engine::Curve animationCurve;  ///< normalised time -> progress (0 start, 1 end; may overshoot)
    bool isAnimationRunning = false;

    /// Enables the surface, stops the screen's tasks and starts `Animation` on it.
    virtual void Animate(BaseUI* baseUI);
    /// Starts the base timed task on the screen, then ends after one frame.
    virtual engine::Task Animation(BaseUI* baseUI);
    virtual void OnAnimationStart(BaseUI* baseUI);
    virtual void OnAnimationEnd(BaseUI* baseUI) = 0;
    virtual void OnAnimationRunning(BaseUI* baseUI, float perc);

protected:
    /// Start step, running steps while elapsed < animationTime, end step.
    engine::Task RunTransition(BaseUI* baseUI);
};

class UIShowAnimation : public UITransition {
public:
    /// Stops the screen's tasks, clears the running flag, fires OnShowEnded.
    void OnAnimationEnd(BaseUI* baseUI) override;
};

class UIHideAnimation : public UITransition {
public:
    /// Stops the screen's tasks, clears the running flag, surface off, fires OnHideEnded.
    void OnAnimationEnd(BaseUI* baseUI) override;
};

}  // namespace brellow
