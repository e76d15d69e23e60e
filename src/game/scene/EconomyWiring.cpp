/*
 * Connects the coin, level, passenger, reward, upgrade and shop managers to one another and to the
 * screens and popups they work with. No game rule runs here: the two functions store pointers,
 * hand over loaded economy values, create the floating notices and give buttons their click
 * handlers. Managers and popups often point at each other, so both ends have to exist before
 * wiring starts.
 */
#include "game/scene/SceneWiring.h"

#include "game/driving/DrivingAssets.h"
#include "game/economy/BusUpdates.h"
#include "game/economy/CoinManager.h"
#include "game/economy/DailyReward.h"
#include "game/economy/ShopManager.h"
#include "game/economy/TimeBaseMultiplierReward.h"
#include "game/scene/GameData.h"
#include "game/scene/Notices.h"
#include "game/screens/Palette.h"
#include "game/screens/ScreenGameOver.h"
#include "game/screens/ScreenMainMenu.h"
#include "game/screens/UIUpdatingManager.h"
#include "game/screens/popups/PopUpDailyReward.h"
#include "game/screens/popups/PopUpLevelUp.h"
#include "game/screens/popups/PopUpOfflineEarning.h"
#include "game/screens/popups/PopUpUpdate.h"
#include "game/world/GenerateStations.h"
#include "game/world/LevelManager.h"
#include "game/world/PassengerManager.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace brellow {

// The managers, screens and popups used here are dereferenced without a test, so all must be set
// in `w`. Only addresses are stored, so the objects behind them must outlive the managers that
// hold them.
void WireEconomy(const SceneWiring& w) {
    const Managers& m = w.managers;
    CoinManager& coins = *m.coins;
    // The display, coins, level and stations.
    UIUpdatingManager& display = *w.screens.uiUpdatingManager;
    display.coinManager = &coins;
    // The same road configuration is also given to the passenger and upgrade managers, so all
    // three work on one object and not on separate copies.
    display.roadConfig = &w.driving.roadConfig;
    w.screens.gameOver->coinManager = &coins;
    coins.stations = &w.stations;
    coins.rateText = w.screens.rateText;
    coins.coinText = w.screens.coinText;
    coins.coinGameOverText = w.screens.coinGameOverText;
    coins.doubleAmountCoin = w.screens.doubleAmountCoin;
    coins.popUpOffline = w.popups.offlineEarning;
    m.stations->stations = &w.stations;
    LevelManager& level = *m.level;
    level.levelText = w.screens.levelText;
    level.passengerText = w.screens.levelPassengersText;
    level.LevelUpAnim = w.screens.coinPassengerAnim;
    level.popUpLevel = w.popups.levelUp;
    // The way back for two popups that managers above already point to: the level-up popup is held
    // by the level manager, the offline one by the coin manager, and both need the coins
    // themselves.
    w.popups.levelUp->coinManager = &coins;
    w.popups.offlineEarning->coinManager = &coins;

    // Passengers: bought on the main menu with the held button.
    engine::GameObject* menuCanvas = &w.screens.mainMenu->gameObject();
    PassengerManager& passengers = *m.passengers;
    passengers.coinManager = &coins;
    passengers.roadConfig = &w.driving.roadConfig;
    passengers.passengerNumbers = w.screens.inBusText;
    passengers.coinsValue = w.screens.passengerPriceText;
    const UIData& ui = w.data.ui;
    // The notices are built on the main menu's object, each placed by its own named layout, so a
    // layout can be changed in the data without touching this code.
    passengers.addPassengerEffect = FloatingNotice(menuCanvas, "+1", palette::kGreen, ui.Layout("MainMenu/AddedNotice"));
    passengers.limitReachedEffect = FloatingNotice(menuCanvas, "FULL!", palette::kYellow, ui.Layout("MainMenu/FullNotice"));
    passengers.notEnoughCoinEffect = FloatingNotice(menuCanvas, "NO  COINS", palette::kRed, ui.Layout("MainMenu/NoCoinsNotice"));
    passengers.passengerReachedEffect = PassengersReachedNotice(menuCanvas, ui.Layout("MainMenu/PassengersReachedNotice"));
    w.screens.addPassenger->passengerManager = &passengers;
}

// Takes everything from `w` and nothing from what WireEconomy stored, so it does not depend on
// that function having run first.
void WireBetweenRuns(const SceneWiring& w) {
    const Managers& m = w.managers;
    const EconomyData& economy = w.data.economy;
    TimeBaseMultiplierReward& multiplier = *m.multiplier;
    multiplier.coinManager = m.coins;
    multiplier.popUpOffline = w.popups.offlineEarning;

    DailyReward& daily = *m.daily;
    daily.coinManager = m.coins;
    // The daily reward reaches the multiplier directly, beside the coins, and the popup gets a
    // pointer back to it below.
    daily.timeBaseMultiplier = &multiplier;
    daily.dailyRewardPopUp = w.popups.dailyReward;
    w.popups.dailyReward->dailyReward = &daily;
    daily.dailyRewardImg = w.popups.dailyRewardImg;
    daily.coinRewardImg = economy.coinRewardImg;
    daily.multiplierRewardImg = economy.multiplierRewardImg;
    daily.amounts = economy.dailyAmounts;
    daily.rewardShortTextField = w.popups.dailyShortText;
    daily.rewardLongTextField = w.popups.dailyLongText;
    daily.timer = w.popups.dailyTimer;

    BusUpdates& upgrades = *m.upgrades;
    upgrades.roadConfig = &w.driving.roadConfig;
    upgrades.coinManager = m.coins;
    upgrades.popUpUpdate = w.popups.update;
    upgrades.shopManager = m.shop;
    upgrades.passengerManager = m.passengers;
    upgrades.passengerUpgrade = economy.passengerUpgrade;
    upgrades.transmissionUpgrade = economy.transmissionUpgrade;
    upgrades.updateMessageImg = w.popups.updateMessageImg;
    upgrades.upgradeValueText = w.popups.upgradeValueText;
    upgrades.particles = w.popups.updateParticles;
    engine::GameObject* menuCanvas = &w.screens.mainMenu->gameObject();
    const UIData& ui = w.data.ui;
    // The two upgrades have separate notices with the same text and color, since each has a layout
    // of its own.
    upgrades.notEnoughCoinPasseneger =
        FloatingNotice(menuCanvas, "NO  COINS", palette::kRed, ui.Layout("MainMenu/PassengerUpgradeNoCoins"));
    upgrades.notEnoughCoinTransmission =
        FloatingNotice(menuCanvas, "NO  COINS", palette::kRed, ui.Layout("MainMenu/TransmissionNoCoins"));
    // `upgrades` is itself a reference, so the handler refers to the manager and not to a local of
    // this function. It stays usable after the return for as long as that manager lives.
    w.screens.transmissionUpgrade->onClick = [&upgrades] { upgrades.UpdateTransmission(); };
    w.screens.passengerUpgrade->onClick = [&upgrades] { upgrades.UpdatePassenger(); };

    ShopManager& shop = *m.shop;
    shop.createVehicle = &w.driving.createVehicle;
    shop.coinManager = m.coins;
    // Must come before the loop, which takes its count from shop.data and fills in the entries'
    // prices and handlers.
    shop.data = w.popups.shopEntries;
    for (std::size_t i = 0; i < shop.data.size(); ++i) {
        // Entries and prices are paired by position, so shopPrices needs at least as many values
        // as there are entries, in the same order.
        shop.data[i].priceValue = economy.shopPrices[i];
        // The index is captured by value because the loop variable is gone by the time of a click.
        // The third entry's button, for example, keeps 2 and calls BuyItem(2).
        shop.data[i].button->onClick = [&shop, i] { shop.BuyItem(static_cast<int>(i)); };
    }
}

}  // namespace brellow
