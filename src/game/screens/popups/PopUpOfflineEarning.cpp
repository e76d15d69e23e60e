#include "game/screens/popups/PopUpOfflineEarning.h"

#include "game/economy/CoinManager.h"
#include "game/services/RewardAdsHandler.h"
#include "game/ui/PopupQueue.h"

#include "engine/Particles.h"
#include "engine/Ui.h"

namespace brellow {

void PopUpOfflineEarning::SetReward(float value) {
    // Amounts not above 0 change nothing: a zero share (a clock set back, a
    // multiplier's extra that rounds to 0) must not cancel what is offered.
    if (value <= 0) return;
    // A timer, not a task: a transition of this popup would stop a task.
    CancelInvoke("Show");
    rewardValue += value;
    text_ = "You've  earned\n";
    text_ += numberFormat_.Format(rewardValue);
    text_ += "  coins\nwhile  offline";
    if (rewardDataText) rewardDataText->SetText(text_);
    Invoke("Show", kShowDelay, [this] { PopupQueue::Open(*this, [this] { Show(); }); });
}

void PopUpOfflineEarning::Show() {
    RewardAdsHandler* ads = RewardAdsHandler::Instance;
    if (!ads || !ads->IsAdReady()) {
        if (doubleRewardButton) doubleRewardButton->interactable = false;
        if (ads) {
            ads->StartAdLoading();
            waitingForAd_ = true;
        }
    }
    Popup::Show();
}

void PopUpOfflineEarning::Hide() {
    if (waitingForAd_ && RewardAdsHandler::Instance) RewardAdsHandler::Instance->StopAdLoadingTime();
    waitingForAd_ = false;
    Popup::Hide();
}

void PopUpOfflineEarning::GetReward() { Pay(rewardValue); }

void PopUpOfflineEarning::GetDoubleReward() {
    if (RewardAdsHandler::Instance) RewardAdsHandler::Instance->ShowRewarded(TypeOfRewardedAd::OfflineEarningDoubleCoins);
}

void PopUpOfflineEarning::GiveReward() { Pay(static_cast<double>(rewardValue) * 2); }

void PopUpOfflineEarning::Pay(double coins) {
    // Paid once: a take pressed while the double video plays, then the
    // video's outcome, must not pay again.
    if (rewardValue <= 0) return;
    rewardValue = 0;
    if (coinManager) coinManager->IncreaseCoins(coins, true);
    if (rewardPopUp) rewardPopUp->Play();
    Hide();
}

}  // namespace brellow
