/*
 * Plays the main menu's entrance and exit and forwards its buttons to popups, services and the run
 * lifecycle. Show brings the base screen in at once, while Hide only starts the exit and leaves
 * the base hide to a delayed task. Popups, animators and manager instances are checked for null,
 * so the menu still works when some are not set.
 */
#include "game/screens/ScreenMainMenu.h"

#include "game/driving/InputManager.h"
#include "game/flow/EscapeDetection.h"
#include "game/flow/GameStateManager.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ProgressionAnalytics.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Services.h"

namespace brellow {

namespace {
void Fire(engine::Animator* animator, std::string_view trigger) {
    if (animator) animator->SetTrigger(trigger);
}
void Open(Popup* popup) {
    if (popup) popup->Show();
}
}  // namespace

void ScreenMainMenu::Show() {
    if (settingButton) settingButton->SetActive(true);
    Fire(titleAnim, "PlayCome");
    Screens::Show();
    Fire(thisScreenAnim, "OpenMainMenu");
    if (InputManager::Instance) Fire(InputManager::Instance->RPMMeterAnim, "CloseGamePlay");
    if (EscapeDetection::Instance) EscapeDetection::Instance->StartDetectMain();
}

void ScreenMainMenu::Hide() {
    Fire(titleAnim, "PlayGo");
    Fire(thisScreenAnim, "CloseMainMenu");
    StartTask(WaitTillAnimationEnds());
    // On the run lifecycle's component, so a base transition here cannot cut the pause short.
    if (GameStateManager* game = GameStateManager::Instance) game->StartTask(game->StopEvent(kInputPause));
    if (EscapeDetection::Instance) EscapeDetection::Instance->StopEscapeDetection(false);
    // The settings button disappears at once, a second before the rest of the menu.
    if (settingButton) settingButton->SetActive(false);
}

// This second equals kInputPause, so input stays off until the menu is gone; lengthen one and the
// other must follow.
engine::Task ScreenMainMenu::WaitTillAnimationEnds() {
    co_await engine::Seconds(1);
    Screens::Hide();
}

void ScreenMainMenu::PlayButton() {
    if (ProgressionAnalytics::Instance) ProgressionAnalytics::Instance->GameStartEvent();
    if (AppEventAnalytics::Instance) AppEventAnalytics::Instance->LogGameStartEvent();
    if (GameStateManager::Instance) GameStateManager::Instance->GamePlay();
}

void ScreenMainMenu::BusShop() { Open(busShop); }

void ScreenMainMenu::DailyReward() { Open(dailyReward); }

void ScreenMainMenu::Setting() { Open(setting); }

void ScreenMainMenu::RateUs() {
    // `storeUrl` is passed on exactly as configured, without a check for an empty value.
    if (engine::Application* application = scene().services().application) application->OpenUrl(storeUrl);
}

void ScreenMainMenu::LeaderBoard() { LeaderboardManager::ShowLeaderboard(); }

}  // namespace brellow
