/*
 * Delays the run screen's entrance by one second in a task, then shows the base screen and
 * triggers the gauge's opening, whereas hiding takes effect immediately.
 */
#include "game/screens/ScreenGameplay.h"

#include "game/driving/InputManager.h"

#include "engine/Animator.h"

namespace brellow {

void ScreenGameplay::Show() { StartTask(WaitTillAnimationStart()); }

void ScreenGameplay::Hide() { Screens::Hide(); }

engine::Task ScreenGameplay::WaitTillAnimationStart() {
    co_await engine::Seconds(1);
    Screens::Show();
    if (InputManager::Instance && InputManager::Instance->RPMMeterAnim) InputManager::Instance->RPMMeterAnim->SetTrigger("OpenGamePlay");
}

}  // namespace brellow
