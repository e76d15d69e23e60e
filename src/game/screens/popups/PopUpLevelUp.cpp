/*
 * Works out the reward for levels gained and holds it until claimed. Show counts the new levels
 * before the popup appears, and lastLevel marks what has been counted. Hiding without claiming
 * keeps the reward, so later levels add to it.
 */
#include "game/screens/popups/PopUpLevelUp.h"

#include "game/economy/CoinManager.h"
#include "game/world/LevelManager.h"

#include "engine/Particles.h"
#include "engine/Ui.h"

#include <cstdio>

namespace brellow {

namespace {
int CurrentLevel() { return LevelManager::Instance ? LevelManager::Instance->Level() : 1; }
}  // namespace

void PopUpLevelUp::Start() {
    lastLevel = CurrentLevel();
    StartTask(SettleStartLevel());
}

engine::Task PopUpLevelUp::SettleStartLevel() {
    // Waits until the passengers reached fall below the next level's requirement, meaning no
    // further level is due; without a LevelManager it ends at once.
    co_await engine::Until([] {
        const LevelManager* levels = LevelManager::Instance;
        return !levels || levels->passengerRequiredToLvlUp > static_cast<float>(levels->passengersReached);
    });
    if (CurrentLevel() > lastLevel) lastLevel = CurrentLevel();
}

void PopUpLevelUp::Show() {
    SetData();
    Popup::Show();
}

void PopUpLevelUp::Hide() { Popup::Hide(); }

void PopUpLevelUp::SetData() {
    const int level = CurrentLevel();
    std::snprintf(buffer_, sizeof buffer_, "%d", level);
    if (levelnumberData) levelnumberData->SetText(buffer_);
    SetLevelReward(lastLevel, level);
    // Counted levels are not counted again: each level pays once.
    if (level > lastLevel) lastLevel = level;
    std::snprintf(buffer_, sizeof buffer_, "%d", reward);
    if (levelRewardData) levelRewardData->SetText(buffer_);
}

void PopUpLevelUp::SetLevelReward(int oldLevel, int newLevel) {
    // The old level is excluded and the new one included: from 3 to 5 adds 400 + 500 = 900. Equal
    // levels add nothing.
    for (int level = oldLevel + 1; level <= newLevel; ++level) reward += 100 * level;
}

void PopUpLevelUp::ClaimReward() {
    if (coinManager) coinManager->IncreaseCoins(reward, true);
    if (particleSystem) particleSystem->Play();
    Hide();
    reward = 0;
}

}  // namespace brellow
