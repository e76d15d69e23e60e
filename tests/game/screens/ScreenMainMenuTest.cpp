// The main menu and the input pauses of the screens that leave for a run
// or back to the menu.
#include "game/screens/MenuFixture.h"

#include "game/flow/GameStateManager.h"
#include "game/flow/ViewController.h"
#include "game/screens/ScreenGameOver.h"
#include "game/screens/ScreenGameplay.h"
#include "game/screens/ScreenMainMenu.h"
#include "game/services/AppEventAnalytics.h"
#include "game/services/ProgressionAnalytics.h"
#include "game/ui/UITransitions.h"
#include "platform/headless/HeadlessApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace brellow;

// Keeps each event as "kind:name" in the order of arrival, so a test can compare a whole sequence
// as plain strings. The overload with a number drops it, and such an event reads the same as one
// without.
struct Recorder final : engine::EventRecorder {
    std::vector<std::string> events;
    void Record(std::string_view kind, std::string_view name) override {
        events.push_back(std::string(kind) + ":" + std::string(name));
    }
    void Record(std::string_view kind, std::string_view name, double) override { Record(kind, name); }
};

// Builds a transition from a named shape. The lookup result is dereferenced unchecked, so the type
// must be a name FindTransitionShape knows. The linear curve makes progress follow elapsed time
// evenly.
template <typename T>
std::unique_ptr<T> Transition(std::string_view type, float seconds) {
    auto t = std::make_unique<T>(*FindTransitionShape(type), Edge::Left);
    t->animationTime = seconds;
    t->animationCurve = engine::Curve::Linear01();
    return t;
}

// Listed as a base before SceneRig, so the recorder and the application exist when Get() hands out
// their addresses and still exist when SceneRig's destructor quits the scene.
struct Services {
    Recorder recorder;
    platform::HeadlessApplication application;
    engine::Services Get() {
        engine::Services s;
        s.recorder = &recorder;
        s.application = &application;
        return s;
    }
};

struct Rig : Services, menu_test::SceneRig {
    // Both transitions (0.25 s and 0.2 s) are far shorter than the pauses of one and two seconds
    // tested below. A pause that ended with its transition would therefore fail those tests.
    std::unique_ptr<ShowTransition> show = Transition<ShowTransition>("ScaleUp", 0.25f);
    std::unique_ptr<HideTransition> hide = Transition<HideTransition>("ScaleDown", 0.2f);
    EscapeDetection* escape = nullptr;
    PopUpExit* exit = nullptr;
    GameStateManager* game = nullptr;
    ScreenMainMenu* menu = nullptr;
    ScreenGameOver* gameOver = nullptr;

    Rig() : menu_test::SceneRig(Get()) {
        {
            engine::Scene::BuildScope scope(scene);
            engine::GameObject& events = scene.CreateObject("EventSystem");
            // The scene and the game state manager are given the same event system object; the
            // tests read the effect of an input pause through the scene's ButtonsRespond().
            scene.SetEventSystem(&events);
            exit = &Popup<PopUpExit>("PopUpExit");
            escape = &scene.CreateObject("Device").AddComponent<EscapeDetection>();
            escape->exitPopUp = exit;
            engine::GameObject& flow = scene.CreateObject("RunFlow");
            flow.AddComponent<ProgressionAnalytics>();
            flow.AddComponent<AppEventAnalytics>();
            game = &flow.AddComponent<GameStateManager>();
            game->eventSystem = &events;
            auto& view = flow.AddComponent<ViewController>();
            // Transitions on the menu and the game-over screen: the input pauses must still last.
            menu = &Popup<ScreenMainMenu>("MainMenu");
            menu->showAnimation = show.get();
            menu->hideAnimation = hide.get();
            menu->settingButton = &scene.CreateObject("Settings");
            auto& gamePlay = Popup<ScreenGameplay>("GamePlay");
            gameOver = &Popup<ScreenGameOver>("GameOver");
            gameOver->showAnimation = show.get();
            gameOver->hideAnimation = hide.get();
            view.screens = {{menu, ScreenEnum::MainMenu}, {&gamePlay, ScreenEnum::GamePlay}, {gameOver, ScreenEnum::GameOver}};
        }
        // 130 frames at 60 fps are about 2.17 s. Tests that begin by expecting live input depend
        // on this wait.
        Frames(130);  // past the start-up input pause
    }
    [[nodiscard]] bool inputOn() const { return scene.ButtonsRespond(); }
};

// Pins the order of the first three events: both analytics services hear of the start before the
// gameplay screen is reported. The count over the whole list then catches a second start event
// arriving later.
TEST(ScreenMainMenu, PlayReportsTheRunStartToBothServicesOnceBeforeTheRunStarts) {
    Rig rig;
    // Drops what start-up recorded, so index 0 is the first event caused by the play button.
    rig.recorder.events.clear();
    rig.menu->PlayButton();
    const std::vector<std::string> expected = {"analytics:Game Starts", "analytics:GameStart", "screen:GamePlay"};
    // Stops the test before begin() + 3 could run past the end of a shorter list.
    ASSERT_GE(rig.recorder.events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(rig.recorder.events.begin(), rig.recorder.events.begin() + 3), expected);
    EXPECT_EQ(std::count(rig.recorder.events.begin(), rig.recorder.events.end(), "analytics:Game Starts"), 1);
}

// After 59 frames (0.98 s) input is still off, after 61 (1.02 s) it is on. Frame 60 itself is not
// checked, since rounding in the summed frame times could tip it either way.
TEST(ScreenMainMenu, InputPauseLastsOneSecondAfterHidingThoughTransitionsAreAssigned) {
    Rig rig;
    ASSERT_TRUE(rig.inputOn());
    rig.menu->Hide();
    EXPECT_FALSE(rig.inputOn());
    rig.Frames(59);
    EXPECT_FALSE(rig.inputOn());
    rig.Frames(2);
    EXPECT_TRUE(rig.inputOn());
}

// The same bracket around two seconds: off after 119 frames (1.98 s), on after 121 (2.02 s).
TEST(ScreenGameOver, InputPauseLastsTwoSecondsAfterHidingThoughTransitionsAreAssigned) {
    Rig rig;
    rig.gameOver->Show();
    // Half a second lets the 0.25 s show transition finish before the hide begins.
    rig.Frames(30);
    rig.gameOver->Hide();
    rig.Frames(119);
    EXPECT_FALSE(rig.inputOn());
    rig.Frames(2);
    EXPECT_TRUE(rig.inputOn());
}

// Hiding the menu takes the settings button away at once and keeps the back key from opening the
// exit question, even on a second press half a second later. Showing the menu restores both.
TEST(ScreenMainMenu, WhileHiddenTheSettingsButtonIsGoneAndBackDoesNothing) {
    Rig rig;
    ASSERT_TRUE(rig.menu->settingButton->activeSelf());
    rig.menu->Hide();
    EXPECT_FALSE(rig.menu->settingButton->activeSelf());
    rig.Frames(30);
    rig.PressBack();
    rig.Frames(30);
    rig.PressBack();
    EXPECT_FALSE(rig.exit->IsVisible());

    rig.menu->Show();
    EXPECT_TRUE(rig.menu->settingButton->activeSelf());
    // 20 frames are 0.33 s, so the 0.25 s show transition is over before the key is pressed.
    rig.Frames(20);
    rig.PressBack();
    EXPECT_TRUE(rig.exit->IsVisible());
}

TEST(ScreenMainMenu, MenuButtonsOpenTheirPopupsAndTheStorePage) {
    Rig rig;
    // An exit popup serves as the shop here, because the test needs only something the menu can
    // show and whose visibility it can read.
    PopUpExit* shop = nullptr;
    {
        engine::Scene::BuildScope scope(rig.scene);
        shop = &rig.Popup<PopUpExit>("Shop");
    }
    rig.menu->busShop = shop;
    rig.menu->BusShop();
    EXPECT_TRUE(shop->IsVisible());
    rig.menu->storeUrl = "https://store.example/brellow";
    rig.menu->RateUs();
    // Exactly one page must have been opened; the assert also guards the index below.
    ASSERT_EQ(rig.application.openedUrls.size(), 1u);
    EXPECT_EQ(rig.application.openedUrls[0], "https://store.example/brellow");
}

}  // namespace
