#include "game/screens/PopUpRevive.h"

#include "game/flow/GameStateManager.h"
#include "game/services/RewardAdsHandler.h"

#include "engine/GameObject.h"

namespace brellow {

void PopUpRevive::Show() { Popup::Show(); }

void PopUpRevive::Hide() {
    // Input comes back through the revive countdown or the game-over screen.
    if (GameStateManager::Instance && GameStateManager::Instance->eventSystem) {
        GameStateManager::Instance->eventSystem->SetActive(false);
    }
    Popup::Hide();
}

void PopUpRevive::WatchVideoAd() {
    RewardAdsHandler* ads = RewardAdsHandler::Instance;
    if (!ads || !ads->IsAdReady()) {
        // No video to wait for: declining is the only way the run goes on.
        CloseButton();
        return;
    }
    Hide();
    ads->ShowRewarded(TypeOfRewardedAd::RevivePlayer);
    if (GameStateManager* game = GameStateManager::Instance) game->StopTask(game->ReviveScreenTask);
}

void PopUpRevive::CloseButton() {
    if (GameStateManager::Instance) GameStateManager::Instance->SetGameOverConditions();
}

}  // namespace brellow
