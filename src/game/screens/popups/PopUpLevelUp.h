// The level-up reward: 100 x L coins for every level L reached since the
// levels last counted, claimed with one button.
#pragma once

#include "game/ui/BaseUI.h"

#include "engine/Task.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;
class RotateObject;

class PopUpLevelUp final : public Popup {
public:
    // Designer-set.
    CoinManager* coinManager = nullptr;
    engine::Text* levelnumberData = nullptr;  ///< the new level
    engine::Text* levelRewardData = nullptr;  ///< the reward
    RotateObject* flare = nullptr;            ///< spun by designer-wired events only
    engine::ParticleSystem* particleSystem = nullptr;  ///< played on claim

    /// The level up to which rewards have been counted; taken at start.
    int lastLevel = 1;
    /// The reward waiting to be claimed.
    int reward = 0;

    /// SetData, then the base show.
    void Show() override;
    void Hide() override;
    /// Writes the level and counts the levels reached since lastLevel into the reward.
    void SetData();
    /// Adds 100 x L for every level L in (oldLevel, newLevel].
    void SetLevelReward(int oldLevel, int newLevel);
    /// Pays the reward, plays the particles, hides, clears the reward.
    void ClaimReward();

protected:
    void Start() override;

private:
    /// The start-up rebuild raises the level one step a frame: the levels it
    /// reaches were paid before and are not counted.
    engine::Task SettleStartLevel();

    char buffer_[16] = {};
};

}  // namespace brellow
