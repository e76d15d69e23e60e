// The real game's buttons answer a pointer where they are drawn: nothing
// laid over the screens (a clear fade, a decoration) may take the press.
#include "RenderedGame.h"

namespace {

using GameButtons = render_testing::RenderedGame;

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
