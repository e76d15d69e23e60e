// The coins earned while the game was closed: announced once, 1 s after the
// last positive amount handed in at start-up (the amounts add up); taken
// once, or twice by watching a video.
#pragma once

#include "game/core/NumberFormat.h"
#include "game/economy/EconomyPopups.h"
#include "game/ui/BaseUI.h"

#include <string>

namespace engine {
class Button;
class ParticleSystem;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;

class PopUpOfflineEarning final : public Popup, public OfflineEarningOffer {
public:
    static constexpr float kShowDelay = 1.0f;

    // Designer-set.
    engine::Text* rewardDataText = nullptr;
    CoinManager* coinManager = nullptr;
    engine::ParticleSystem* rewardPopUp = nullptr;  ///< played when coins are taken
    engine::Button* doubleRewardButton = nullptr;

    /// The offline earnings waiting to be taken.
    float rewardValue = 0.0f;

    /// Cancels a pending show; a positive `value` is added and the popup
    /// shown 1 s later. Zero or less changes nothing else.
    void SetReward(float value) override;
    [[nodiscard]] bool HasOffer() const override { return rewardValue > 0; }
    /// Double button off (and the wait for a video started) when no video is ready; base show.
    void Show() override;
    /// Ends the wait for a video; base hide.
    void Hide() override;

    /// Take: pays the earnings once.
    void GetReward();
    /// Take double: plays a video; its outcome calls GiveReward or GetReward.
    void GetDoubleReward();
    /// The video was watched to the end: pays the earnings twice.
    void GiveReward();

private:
    void Pay(double coins);

    NumberFormat numberFormat_;
    std::string text_;
    bool waitingForAd_ = false;
};

}  // namespace brellow
