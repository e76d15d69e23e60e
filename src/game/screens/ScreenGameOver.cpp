#include "game/screens/ScreenGameOver.h"

#include "game/driving/BusSystem.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameStateManager.h"
#include "game/services/RewardAdsHandler.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Particles.h"
#include "engine/Ui.h"

namespace brellow {

void ScreenGameOver::GameOverWhichScreeen(bool isLevelComplete) {
    // Texts are rewritten only when the layout changes.
    if (isLevelComplete) {
        if (!isFailLastTime) return;
        isGameOver = false;
        if (gameOverTextField) gameOverTextField->SetText("Run Complete");
        if (noThanksBtnField) noThanksBtnField->SetText("No   Thanks");
        SetGameOverScreen(false);
    } else {
        if (isFailLastTime) return;
        isGameOver = true;
        if (gameOverTextField) gameOverTextField->SetText("Game Over");
        if (noThanksBtnField) noThanksBtnField->SetText("Home");
        SetGameOverScreen(true);
    }
}

void ScreenGameOver::SetGameOverScreen(bool isFail) {
    for (engine::GameObject* object : levelCompleteObjects) {
        if (object) object->SetActive(!isFail);
    }
    if (levelFailImg) levelFailImg->SetActive(isFail);
    isFailLastTime = isFail;
}

void ScreenGameOver::Show() {
    GameStateManager* game = GameStateManager::Instance;
    if (game && game->eventSystem) game->eventSystem->SetActive(true);
    leaving_ = false;
    Screens::Show();
    if (thisScreenAnim) thisScreenAnim->SetTrigger("GameOverOpen");
    if (doubleCoinButton) doubleCoinButton->interactable = RewardAdsHandler::Instance && RewardAdsHandler::Instance->IsAdReady();
}

void ScreenGameOver::Hide() {
    if (thisScreenAnim) thisScreenAnim->SetTrigger("GameOverClose");
    StartTask(WaitToEnd());
    // On the run lifecycle's component: a hide transition here stops this
    // screen's tasks, and the input must still come back after 2 s.
    if (GameStateManager* game = GameStateManager::Instance) game->StartTask(game->StopEvent(2));
}

engine::Task ScreenGameOver::WaitToEnd() {
    co_await engine::Seconds(1);
    Screens::Hide();
}

void ScreenGameOver::Home() {
    // Leaving answers the offer: it is not paid at the next start either.
    if (coinManager) coinManager->DropRewardOffer();
    Hide();
    if (GameStateManager::Instance) GameStateManager::Instance->GamePlayScreenTransition();
}

void ScreenGameOver::Retry() {
    if (coinManager) coinManager->DropRewardOffer();
    if (GameStateManager::Instance) GameStateManager::Instance->GamePlayScreenTransition();
}

void ScreenGameOver::DoubleIt() {
    if (RewardAdsHandler::Instance) RewardAdsHandler::Instance->ShowRewarded(TypeOfRewardedAd::GameCompleteDoubleCoin);
}

void ScreenGameOver::GiveDoubleReward() { PayAndLeave(2); }

void ScreenGameOver::NoThanks() { PayAndLeave(isGameOver ? 0 : 1); }

void ScreenGameOver::PayAndLeave(int multiplier) {
    // A decline pressed while the double video plays, then the video's
    // outcome, must not pay (or leave) twice.
    if (leaving_) return;
    leaving_ = true;
    if (multiplier > 0 && coinManager) coinManager->GetReward(multiplier);
    GameStateManager* game = GameStateManager::Instance;
    if (game && game->busSystem && game->busSystem->smokeParticle) game->busSystem->smokeParticle->Stop();
    Home();
}

}  // namespace brellow
