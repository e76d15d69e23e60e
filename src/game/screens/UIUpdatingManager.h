// The one component that writes the changing numbers on screen: speed and
// distance during a run, distance and high score on the revive popup and
// the game-over screen, delivered passengers over the limit (with a
// count-up), the gear-shift rating picture and bonus, and the two upgrade
// prices. Other components call it instead of touching those labels.
#pragma once

#include "game/core/NumberFormat.h"
#include "game/core/Singleton.h"
#include "game/screens/UIData.h"

#include "engine/Task.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;
class RoadConfig;
class ShiftCue;

class UIUpdatingManager : public Singleton<UIUpdatingManager> {
public:
    // Designer-set labels.
    engine::Text* gameOverDistanceText = nullptr;
    engine::Text* reviveDistanceText = nullptr;
    engine::Text* gameOverHighScoreText = nullptr;
    engine::Text* reviveHighScoreText = nullptr;
    engine::Text* gamePlayDist = nullptr;
    engine::Text* speed = nullptr;
    engine::Text* passengerReachText = nullptr;
    engine::Text* transmissionUpgradePrice = nullptr;
    engine::Text* passengerUpgradePrice = nullptr;
    CoinManager* coinManager = nullptr;
    RoadConfig* roadConfig = nullptr;
    std::vector<std::string> messages;  ///< the four rating sprites, index 0..3
    engine::Image* messageForClickEvent = nullptr;
    engine::Animator* messageAnimate = nullptr;  ///< trigger "Animate"
    std::vector<RatingLook> ratingLooks;   ///< colour and size of the word per rating
    engine::Vec2 messageSize{100, 100};    ///< the rating word's size at scale 1
    ShiftCue* shiftCue = nullptr;          ///< told of each rating
    engine::GameObject* passengerCoins = nullptr;
    engine::GameObject* transmissionCoins = nullptr;
    bool isValueReached = false;  ///< true while the passenger count-up runs
    NumberFormat numberFormatter;
    engine::Button* transmissionUpgrade = nullptr;
    engine::Button* passengerUpgrade = nullptr;
    engine::Animator* coinPassengerAnim = nullptr;  ///< "AddedPassenger" here, "AddedCoins" by the coins
    engine::Text* transmissionUpgradeButtonData = nullptr;  ///< next step number; its parent is the badge

    /// `speed` = the value in MPH (driving::WriteMph; value: the speed truncated).
    void ChangeSpeedValue(int value);
    /// `gamePlayDist` = value.
    void ChangeGamePlayScore(int value);
    /// Distance on the game-over screen and the revive popup.
    void ChangeCurrentScore(int value);
    /// High score on the game-over screen and the revive popup.
    void ChangeHighScore(int value);
    /// Rating of a gear-shift tap from its score (driving::RateTap): picture,
    /// bonus into CoinManager::amountForClicks, "Animate". Records a "tap" event.
    void DisplayMessageOfClick(float value);
    /// delivered "/" limit from RoadConfig; fires "AddedPassenger".
    void ChangePassengerReachedText();
    /// Counts the label from these figures to the live ones, 10 per frame,
    /// unless a count-up already runs.
    void ChangePassengerReachedText(int limit, int alreadyReached);
    /// Transmission at its ceiling: "Max", coin icon and step badge hidden.
    void ChangeTransmissionUpgradePrice();
    /// Next transmission step's price; coin icon and step badge shown.
    void ChangeTransmissionUpgradePrice(double Value);
    /// Passenger capacity at its ceiling: "Max", coin icon hidden.
    void ChangePassengerUpgradePrice();
    /// Next passenger step's price; coin icon shown.
    void ChangePassengerUpgradePrice(double Value);

protected:
    void Start() override;

private:
    engine::Task ChangeValueInPassengerReached(float currentPassengerLimitValue, float alreadyReachedValue);
    void WritePassengerReached(float delivered, float limit);
};

}  // namespace brellow
