// Builds the menu popups (bus shop, daily reward, exit, level-up, not enough
// coins, offline earnings, settings, upgrade notice) and the device object
// (back button, start-up settings) as a designer would set them up. Call
// inside an engine::Scene::BuildScope, then ConnectMenuPopups and set the
// references to other subsystems' components (listed in MenuPopups).
//
// Each popup root holds a Canvas (off: popups start closed) and its popup
// component; child 0 "Backdrop" dims the screen, child 1 "Content" holds a
// rounded "Panel" and the elements.
#pragma once

#include "game/economy/ShopManager.h"
#include "game/scene/RunScreensBuilder.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class ParticleSystem;
class Text;
}  // namespace engine

namespace brellow {

class EscapeDetection;
class PopUpBusShop;
class PopUpDailyReward;
class PopUpExit;
class PopUpLevelUp;
class PopUpNotEnoughCoin;
class PopUpOfflineEarning;
class PopUpSetting;
class PopUpUpdate;
class ProjectInitialize;

/// Configuration values the menu and its popups open in the browser.
struct MenuAddresses {
    std::string storeUrl;    ///< the rate button
    std::string creditsUrl;  ///< the settings' credits button
};

struct MenuPopups {
    PopUpBusShop* busShop = nullptr;
    PopUpDailyReward* dailyReward = nullptr;
    PopUpExit* exit = nullptr;
    PopUpLevelUp* levelUp = nullptr;              ///< needs coinManager; LevelManager::popUpLevel
    PopUpNotEnoughCoin* notEnoughCoin = nullptr;  ///< GameStateManager::notEnoughCoin (ConnectMenuPopups)
    PopUpOfflineEarning* offlineEarning = nullptr;  ///< needs coinManager; CoinManager, TimeBaseMultiplierReward
                                                    ///< popUpOffline, RewardAdsHandler::offlineEarning
    PopUpSetting* setting = nullptr;              ///< SoundManager::settingPopUp
    PopUpUpdate* update = nullptr;                ///< BusUpdates::popUpUpdate
    EscapeDetection* escapeDetection = nullptr;
    ProjectInitialize* projectInitialize = nullptr;  ///< needs notifications

    /// ShopManager::data, entry i for bus i: the caller sets priceValue and
    /// binds each button to ShopManager::BuyItem(i).
    std::vector<ButtonData> shopEntries;

    // DailyReward's labels (and PopUpDailyReward::dailyReward is the caller's).
    engine::Image* dailyRewardImg = nullptr;
    engine::Text* dailyShortText = nullptr;  ///< PopUpDailyReward/ShortText: rewardShortTextField
    engine::Text* dailyLongText = nullptr;   ///< PopUpDailyReward/LongText: rewardLongTextField
    engine::Text* dailyTimer = nullptr;      ///< PopUpDailyReward/Timer: timer

    // BusUpdates' notice parts.
    engine::Image* updateMessageImg = nullptr;  ///< PopUpUpdate/Image
    engine::Text* upgradeValueText = nullptr;   ///< PopUpUpdate/Text
    engine::ParticleSystem* updateParticles = nullptr;
};

/// Builds everything above into `scene`; every contract path goes to `registry`.
MenuPopups BuildMenuPopups(engine::Scene& scene, const UIData& ui, const TransitionLibrary& transitions,
                           const ElementRegistry& registry, const MenuAddresses& addresses);

/// The references between the menu popups and the run screens: the main
/// menu's popups and store page, the settings button, the not-enough-coins
/// popup of the run lifecycle.
void ConnectMenuPopups(const MenuPopups& popups, const RunScreens& screens, const MenuAddresses& addresses);

/// Every element path BuildMenuPopups and the main menu's buttons create.
[[nodiscard]] std::span<const std::string> MenuElementPaths();

/// Reports each path of MenuElementPaths() without an entry in ui.json's "layout".
void CheckMenuLayout(const data::DataNode& uiRoot);

}  // namespace brellow
