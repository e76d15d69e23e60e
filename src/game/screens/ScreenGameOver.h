// Ends every run. Two layouts: completed ("Run Complete", the completion
// objects, decline button "No   Thanks" paying the reward once) and failed
// ("Game Over", the failure picture, "Home" paying nothing). Every way out
// leads back to the main menu through the run lifecycle's fade.
#pragma once

#include "game/ui/BaseUI.h"

#include "engine/Task.h"

#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;

class ScreenGameOver : public Screens {
public:
    // Designer-set.
    engine::Animator* thisScreenAnim = nullptr;  ///< "GameOverOpen", "GameOverClose"
    CoinManager* coinManager = nullptr;
    engine::Text* gameOverTextField = nullptr;  ///< the title
    engine::Text* noThanksBtnField = nullptr;   ///< the decline button's label
    engine::GameObject* levelFailImg = nullptr;
    std::vector<engine::GameObject*> levelCompleteObjects;
    engine::Button* doubleCoinButton = nullptr;

    bool isFailLastTime = false;  ///< the failure layout is on screen
    bool isGameOver = false;      ///< the run shown failed: declining pays nothing

    /// Picks the layout; texts are written only when the layout changes.
    void GameOverWhichScreeen(bool isLevelComplete);
    void SetGameOverScreen(bool isFail);

    /// Input on, base show, "GameOverOpen", double button interactable iff a video is ready.
    void Show() override;
    /// "GameOverClose", base hide 1 s later, input off for 2 s.
    void Hide() override;

    // Buttons.
    void Home();
    void Retry();
    void Share() {}
    void DoubleIt();
    /// The double-reward video was watched to the end.
    void GiveDoubleReward();
    /// Decline button, or the double-reward video failed or was skipped.
    void NoThanks();

private:
    engine::Task WaitToEnd();
    /// Pays `multiplier` times the reward once per showing, then stops the smoke and goes home.
    void PayAndLeave(int multiplier);

    bool leaving_ = false;  // a reward path has been taken since the last Show
};

}  // namespace brellow
