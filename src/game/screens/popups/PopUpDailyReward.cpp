/*
 * Drives one popup with two exclusive views, both opened through ShowView, which sets the view
 * before the base show and hands the back button to Hide. Only Show starts the countdown.
 */
#include "game/screens/popups/PopUpDailyReward.h"

#include "game/economy/DailyReward.h"
#include "game/flow/EscapeDetection.h"
#include "game/ui/PopupQueue.h"

#include "engine/GameObject.h"

namespace brellow {

void PopUpDailyReward::Show() {
    ShowView(true);
    if (dailyReward) dailyReward->StartTimer();
}

void PopUpDailyReward::ShowPopUpWithoutTimer() {
    // A grant announces itself: it waits for its turn behind another popup.
    PopupQueue::Open(*this, [this] { ShowView(false); });
}

void PopUpDailyReward::ShowView(bool timerView) {
    if (timerScreen) timerScreen->SetActive(timerView);
    if (rewardScreen) rewardScreen->SetActive(!timerView);
    Popup::Show();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StartEscapeDetection([this] { Hide(); });
}

void PopUpDailyReward::Hide() {
    Popup::Hide();
    if (EscapeDetection::Instance) EscapeDetection::Instance->StopEscapeDetection(true);
    // Also runs after the reward view, which never started the timer from here.
    if (dailyReward) dailyReward->StopTimer();
}

}  // namespace brellow
