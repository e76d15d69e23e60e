// The screen during a run: comes in one second after the switch and brings
// the RPM gauge in with it.
#pragma once

#include "game/ui/BaseUI.h"

#include "engine/Task.h"

namespace engine {
class Animator;
}

namespace brellow {

class ScreenGameplay : public Screens {
public:

    /// Starts WaitTillAnimationStart: 1 s, then the base show and "OpenGamePlay".
    void Show() override;
    /// The base hide, at once.
    void Hide() override;

private:
    engine::Task WaitTillAnimationStart();
};

}  // namespace brellow
