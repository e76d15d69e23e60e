#include "game/ui/effects/UpgradeMessageAnim.h"

#include "game/flow/GameStateManager.h"

#include "engine/FrameTime.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ui.h"

namespace brellow {

namespace {
void SetButtonsRespond(bool respond) {
    GameStateManager* game = GameStateManager::Instance;
    if (game && game->eventSystem) game->eventSystem->SetActive(respond);
}
}  // namespace

void UpgradeMessageAnim::StartShowingImage(bool isTransmissionImage) {
    SetButtonsRespond(false);
    if (mainImage) mainImage->sprite = isTransmissionImage ? transmissionUpgrade : passengerUpgrade;
    // The fade-in starts with the showing: without it the buttons would stay
    // blocked for good. The object is switched off after each fade-out, and a
    // task cannot start on an inactive object.
    gameObject().SetActive(true);
    StopTask(fade_);
    fade_ = StartTask(StartShowing());
}

engine::Task UpgradeMessageAnim::StartShowing() {
    for (;;) {
        if (mainImage) mainImage->color.a = engine::MoveTowards(mainImage->color.a, 1.0f, Time().deltaTime);
        if (!mainImage || mainImage->color.a == 1.0f) {
            fade_ = StartTask(StartFading());
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Task UpgradeMessageAnim::StartFading() {
    for (;;) {
        if (mainImage) mainImage->color.a = engine::MoveTowards(mainImage->color.a, 0.0f, Time().deltaTime);
        if (!mainImage || mainImage->color.a == 0.0f) {
            SetButtonsRespond(true);
            gameObject().SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace brellow
