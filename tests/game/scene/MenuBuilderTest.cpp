/*
 * Builds the real menu screens and popups from the shipped data and checks that the expected
 * elements exist, that popups start closed and that buttons and toggles act on the right objects.
 * BuiltMenus does the loading, building and connecting in its constructor and notes each element
 * under its path. Tests then find elements by path, step frames and click them as a player would.
 */
#include "game/screens/MenuFixture.h"

#include "game/presentation/SoundManager.h"
#include "game/screens/ScreenMainMenu.h"
#include "game/scene/MenuPopupsBuilder.h"
#include "game/screens/popups/PopUpBusShop.h"
#include "game/screens/popups/PopUpDailyReward.h"
#include "game/screens/popups/PopUpLevelUp.h"
#include "game/screens/popups/PopUpNotEnoughCoin.h"
#include "game/screens/popups/PopUpOfflineEarning.h"
#include "game/screens/popups/PopUpSetting.h"
#include "game/screens/popups/PopUpUpdate.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

namespace {

using namespace brellow;

struct BuiltMenus : menu_test::SceneRig {
    data::DataErrors errors;
    UIData ui;
    TransitionLibrary transitions;
    std::map<std::string, engine::GameObject*> paths;
    RunScreens screens;
    MenuPopups popups;

    // The order matters: both builders need the layout and the transitions, and ConnectMenuPopups
    // needs the finished screens and popups. The closing frame lets the scene run once before a
    // test looks at it.
    BuiltMenus() {
        const data::DataFile uiFile(BRELLOW_ASSET_DIR "/data", "ui.json", errors);
        ui = LoadUIData(uiFile.root());
        CheckMenuLayout(uiFile.root());
        const data::DataFile transitionFile(BRELLOW_ASSET_DIR "/data", "transitions.json", errors);
        transitions = LoadTransitions(transitionFile.root(), UIScreenNames());
        // Both builders report each element through this callback, which fills paths through the
        // captured this.
        const ElementRegistry registry = [this](std::string path, engine::GameObject& object) { paths[path] = &object; };
        const MenuAddresses addresses{"https://store.example", "https://credits.example"};
        screens = BuildRunScreens(scene, ui, transitions, registry);
        popups = BuildMenuPopups(scene, ui, transitions, registry, addresses);
        ConnectMenuPopups(popups, screens, addresses);
        Frames(1);
    }
    engine::GameObject* At(const std::string& path) {
        // find is used instead of the index operator, which would insert an empty entry for an
        // unknown path. A missing element gives null, so a test can name it.
        const auto it = paths.find(path);
        return it == paths.end() ? nullptr : it->second;
    }
};

TEST(MenuBuilder, EveryContractPathExistsAndHasALayout) {
    BuiltMenus menus;
    EXPECT_EQ(menus.errors.Report(), "");
    // Written out by hand in addition to MenuElementPaths, so a path dropped from that list is
    // still demanded here.
    std::vector<std::string> contract = {
        "MainMenu/Play", "MainMenu/BusShop", "MainMenu/DailyReward", "MainMenu/Settings", "MainMenu/RateUs",
        "MainMenu/Leaderboard", "MainMenu/AddPassenger", "MainMenu/TransmissionUpgrade", "MainMenu/PassengerUpgrade",
        "MainMenu/InBus", "MainMenu/PassengerPrice", "MainMenu/PassengerReached", "MainMenu/TransmissionPrice",
        "MainMenu/PassengerUpgradePrice", "MainMenu/TransmissionStep", "PopUpOfflineEarning/Text",
        "PopUpOfflineEarning/Take", "PopUpOfflineEarning/TakeDouble", "PopUpDailyReward/ShortText",
        "PopUpDailyReward/LongText", "PopUpDailyReward/Timer", "PopUpDailyReward/Close", "PopUpLevelUp/Level",
        "PopUpLevelUp/Reward", "PopUpLevelUp/Claim", "PopUpBusShop/Close", "PopUpSetting/Music", "PopUpSetting/SFX",
        "PopUpSetting/Vibrate", "PopUpSetting/Credits", "PopUpSetting/Close", "PopUpExit/Yes", "PopUpExit/No",
        "PopUpNotEnoughCoin/Close", "PopUpUpdate/Text"};
    for (const char* prefix : {"PopUpBusShop/Bus", "PopUpBusShop/Speed"}) {
        // Adds 01 to 10 for each prefix, twenty paths in all, with a zero only before single
        // digits.
        for (int i = 1; i <= 10; ++i) contract.push_back(prefix + std::string(i < 10 ? "0" : "") + std::to_string(i));
    }
    for (const std::string& path : contract) EXPECT_NE(menus.At(path), nullptr) << path;
    for (const std::string& path : MenuElementPaths()) EXPECT_NE(menus.At(path), nullptr) << path;
}

TEST(MenuBuilder, BadLayoutNamesTheMissingElement) {
    data::DataErrors errors;
    const data::DataFile file(R"({"layout": {}})", "ui.json", errors, true);
    CheckMenuLayout(file.root());
    // An empty layout lacks every element, so one message per path is expected.
    ASSERT_EQ(errors.messages().size(), MenuElementPaths().size());
    EXPECT_EQ(errors.messages()[0], "ui.json: layout: MainMenu/BusShop: {\"position\": [x, y], \"size\": [w, h]} (missing)");
}

TEST(MenuBuilder, PopupsStartClosedAndTheMenuButtonsOpenThem) {
    BuiltMenus menus;
    // The list names the base type because the popups have different classes and could not
    // otherwise share one loop.
    for (Popup* popup : std::initializer_list<Popup*>{menus.popups.busShop, menus.popups.dailyReward, menus.popups.exit,
                                                      menus.popups.levelUp, menus.popups.notEnoughCoin,
                                                      menus.popups.offlineEarning, menus.popups.setting,
                                                      menus.popups.update}) {
        EXPECT_FALSE(popup->IsVisible()) << popup->gameObject().name();
    }
    menus.Frames(130);  // past the start-up input pause
    ASSERT_EQ(menus.At("MainMenu/Settings")->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked);
    EXPECT_TRUE(menus.popups.setting->IsVisible());
    EXPECT_FALSE(menus.screens.settingsButton->interactable);
    // No frame runs between hiding the settings and the next click, so the shop button has to
    // answer at once.
    menus.popups.setting->Hide();
    ASSERT_EQ(menus.At("MainMenu/BusShop")->GetComponent<engine::Button>()->Click(), engine::PressResult::Clicked);
    EXPECT_TRUE(menus.popups.busShop->IsVisible());
}

TEST(MenuBuilder, TheMusicToggleFlipsTheSwitchOnce) {
    // The menus are built before any SoundManager exists, so the toggle has to find it after
    // building.
    BuiltMenus menus;
    SoundManager* sound = nullptr;
    {
        engine::Scene::BuildScope scope(menus.scene);
        sound = &menus.scene.CreateObject("Sound").AddComponent<SoundManager>();
    }
    menus.Frames(130);
    EXPECT_EQ(menus.At("PopUpSetting/Music")->GetComponent<engine::Toggle>()->Click(), engine::PressResult::Inactive)
        << "a hidden popup's toggle must not answer";
    menus.popups.setting->Show();
    menus.Frames(60);
    // Read just before the click, so the test does not depend on the starting setting. A click
    // handled twice would bring the old value back and fail.
    const bool before = sound->isMusicOn;
    ASSERT_EQ(menus.At("PopUpSetting/Music")->GetComponent<engine::Toggle>()->Click(), engine::PressResult::Clicked);
    EXPECT_EQ(sound->isMusicOn, !before);
}

}  // namespace
