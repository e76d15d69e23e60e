/*
 * Creates the "Services" object, hands each component its settings and platform service, and later
 * gives the ad handler and the sound manager the screens and popups they work with.
 */
#include "game/scene/SceneWiring.h"

#include "game/data/GameSettings.h"
#include "game/presentation/HapticFeedback.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/popups/PopUpOfflineEarning.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/CaptureScreenShot.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/ProgressionAnalytics.h"
#include "game/services/RewardAdsHandler.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/services/PlatformServices.h"

namespace brellow {

RewardAdsHandler& BuildServices(engine::Scene& scene, const data::GameSettings& settings,
                                const engine::PlatformServices& platform) {
    engine::GameObject& services = scene.CreateObject("Services");
    // The game ids, like the leaderboard id below, are static members: they belong to the class
    // rather than this scene's component and keep their values after the scene is gone.
    RewardAdsHandler::GameID_Android = settings.androidAdGameId;
    RewardAdsHandler::GameID_IOS = settings.iosAdGameId;
    RewardAdsHandler& ads = services.AddComponent<RewardAdsHandler>();
    ads.PlacementID = settings.rewardedPlacement;
    ads.testMode = settings.adTestMode;
    ads.service = platform.rewardedVideo;
    services.AddComponent<ProgressionAnalytics>().service = platform.progressionAnalytics;
    services.AddComponent<AppEventAnalytics>().service = platform.appEventAnalytics;
    LeaderboardManager::leaderboard = settings.leaderboardId;
    services.AddComponent<LeaderboardManager>().service = platform.leaderboard;
    services.AddComponent<CaptureScreenShot>();
    HapticFeedback::Bind(platform.vibration);
    // Returned so that WireServices can fill in the handler's remaining pointers.
    return ads;
}

// A separate step because BuildGameScene makes the menu popups after the services. PopUpRevive
// finds the handler through RewardAdsHandler::Instance, whereas the handler is given its popups
// here as plain pointers.
void WireServices(const SceneWiring& w) {
    w.managers.sound->settingPopUp = w.popups.setting;
    w.ads.popUpRevive = w.screens.popUpRevive;
    w.ads.offlineEarning = w.popups.offlineEarning;
    w.ads.screenGameOver = w.screens.gameOver;
}

}  // namespace brellow
