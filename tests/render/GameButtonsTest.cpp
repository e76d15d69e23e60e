// The real game's buttons answer a pointer where they are drawn: nothing
// laid over the screens (a clear fade, a decoration) may take the press.
#include "render/UiLayout.h"
#include "render/UiPointer.h"

#include "engine/Random.h"
#include "game/flow/ViewController.h"
#include "game/scene/Game.h"
#include "game/scene/GameParts.h"
#include "platform/headless/HeadlessApplication.h"
#include "platform/headless/RecordedAudio.h"
#include "platform/headless/SimulatedClock.h"
#include "platform/memory/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class GameButtons : public ::testing::Test {
protected:
    void SetUp() override {
        brellow::GameEnvironment environment;
        environment.services.store = &store;
        environment.services.clock = &clock;
        environment.services.random = &random;
        environment.services.audio = &audio;
        environment.services.application = &application;
        environment.dataDirectory = BRELLOW_ASSET_DIR "/data";
        std::string error;
        game = brellow::Game::Create(environment, error);
        ASSERT_TRUE(game) << error;
        pointer = std::make_unique<render::UiPointer>(game->scene());
    }

    void TearDown() override {
        // As the back ends end a game: quit first, so no one-instance part outlives it.
        if (game) game->scene().Quit();
    }

    void Run(double seconds) {
        for (long i = std::lround(seconds * 60); i > 0; --i) game->scene().RunFrame(1.0 / 60);
    }

    /// The centre of `path` as drawn now, in reference-canvas pixels.
    engine::Vec2 DrawnCentre(const char* path) {
        const engine::GameObject* object = game->FindElement(path);
        layout.Build(game->scene());
        for (const render::UiElement& e : layout.elements()) {
            if (e.object == object) return e.toCanvas.Apply({(e.rect.xMin + e.rect.xMax) / 2, (e.rect.yMin + e.rect.yMax) / 2});
        }
        ADD_FAILURE() << path << " is not drawn";
        return {};
    }

    void Click(const char* path) {
        const engine::Vec2 at = DrawnCentre(path);
        pointer->Press(at);
        pointer->Release(at);
    }

    std::string_view Screen() const { return game->parts().viewController->CurrentScreenName(); }

    platform::MemoryPreferenceStore store;
    platform::SimulatedClock clock{engine::LocalDateTime{2026, 12, 23, 10, 0, 0}};
    engine::Random random{7};
    platform::RecordedAudio audio;
    platform::HeadlessApplication application;
    std::unique_ptr<brellow::Game> game;
    std::unique_ptr<render::UiPointer> pointer;
    render::UiLayout layout;
};

TEST_F(GameButtons, EveryMainMenuButtonTakesAPressWhereItIsDrawnAndPlayStartsARun) {
    Run(2.5);  // the first day's gift
    Click("PopUpDailyReward/Close");
    Run(1.0);
    for (const char* path : {"MainMenu/Play", "MainMenu/Settings", "MainMenu/BusShop", "MainMenu/DailyReward",
                             "MainMenu/RateUs", "MainMenu/Leaderboard", "MainMenu/AddPassenger",
                             "MainMenu/TransmissionUpgrade", "MainMenu/PassengerUpgrade"}) {
        const render::UiHit hit = layout.HitTest(DrawnCentre(path));
        EXPECT_EQ(hit.button, game->FindElement(path)->GetComponent<engine::Button>())
            << path << " is covered by " << (hit.target ? hit.target->name() : std::string("nothing"));
    }
    Click("MainMenu/Play");
    Run(0.5);
    EXPECT_EQ(Screen(), "GamePlay");
}

TEST_F(GameButtons, TheGameOverButtonsAnswerAfterTheFadeHasCleared) {
    Run(2.5);
    Click("PopUpDailyReward/Close");
    Run(1.0);
    Click("MainMenu/Play");
    // Nobody taps: the run stalls and, with no video, ends on the game-over screen.
    for (int i = 0; i < 60 * 30 && Screen() != "GameOver"; ++i) Run(1.0 / 60);
    ASSERT_EQ(Screen(), "GameOver");
    Run(1.5);
    Click("GameOver/Home");
    for (int i = 0; i < 60 * 5 && Screen() != "MainMenu"; ++i) Run(1.0 / 60);
    EXPECT_EQ(Screen(), "MainMenu");
}

}  // namespace
