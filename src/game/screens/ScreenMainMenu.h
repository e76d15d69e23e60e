// The screen between runs: play, the bus shop, the daily reward, the
// settings, rating and the leaderboard. Showing it hands the back button
// to the exit question; hiding it pauses UI input for 1 s.
#pragma once

#include "game/ui/BaseUI.h"

#include "engine/Task.h"

#include <string>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace brellow {

class ScreenMainMenu : public Screens {
public:
    static constexpr float kInputPause = 1.0f;

    // Designer-set.
    Popup* busShop = nullptr;
    Popup* dailyReward = nullptr;
    Popup* setting = nullptr;
    engine::GameObject* settingButton = nullptr;  ///< present only while the menu is up
    engine::Animator* thisScreenAnim = nullptr;   ///< "OpenMainMenu", "CloseMainMenu"
    engine::Animator* titleAnim = nullptr;        ///< "PlayCome", "PlayGo"

    /// Setting: the store page the rate button opens.
    std::string storeUrl;

    /// Title and menu in, gauge out, the back button offers the exit question.
    void Show() override;
    /// Title and menu animate out, base hide 1 s later, input off for 1 s,
    /// the back button does nothing.
    void Hide() override;

    // Buttons.
    /// Reports the run start to both analytics services, then starts the run.
    void PlayButton();
    void BusShop();
    void DailyReward();
    void Setting();
    void RateUs();
    void LeaderBoard();

private:
    engine::Task WaitTillAnimationEnds();
};

}  // namespace brellow
