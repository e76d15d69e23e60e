/*
 * Turns numbers pushed in by callers into label text, and a tap's score into a sprite, colour,
 * size and bonus. Designer-set references are tested for null before use, so a scene without one
 * of them loses just that output. The passenger label is written either at once from RoadConfig or
 * by a count-up task spread over frames, and isValueReached keeps a second count-up from starting.
 * The upgrade price methods come in pairs: the overload without an argument shows the ceiling, the
 * one with a price shows the next step.
 */
#include "game/screens/UIUpdatingManager.h"

#include "game/core/EncryptedPrefs.h"
#include "game/driving/DrivingRules.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/CoinManager.h"
#include "game/presentation/ShiftCue.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <charconv>
#include <cstdio>

namespace brellow {

namespace {

// The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 bytes never
// cut the number and n is the true text length.
void WriteInt(engine::Text* label, int value) {
    if (!label) return;
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    label->SetText(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Puts 0 in both distance labels before any run reports one; the high score labels keep their text
// until ChangeHighScore is called.
void UIUpdatingManager::Start() { ChangeCurrentScore(0); }

void UIUpdatingManager::ChangeSpeedValue(int value) {
    if (!speed) return;
    char buffer[24];
    const int n = driving::WriteMph(buffer, value);
    speed->SetText(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void UIUpdatingManager::ChangeGamePlayScore(int value) { WriteInt(gamePlayDist, value); }

void UIUpdatingManager::ChangeCurrentScore(int value) {
    WriteInt(gameOverDistanceText, value);
    WriteInt(reviveDistanceText, value);
}

void UIUpdatingManager::ChangeHighScore(int value) {
    WriteInt(gameOverHighScoreText, value);
    WriteInt(reviveHighScoreText, value);
}

void UIUpdatingManager::DisplayMessageOfClick(float value) {
    const driving::TapRating rating = driving::RateTap(value);
    // The index is tested against each list separately: with too few entries in messages or
    // ratingLooks, the previous sprite or look stays while the rest of the rating still goes
    // ahead.
    const auto picture = static_cast<std::size_t>(rating.picture);
    if (messageForClickEvent && picture < messages.size()) messageForClickEvent->sprite = messages[picture];
    if (messageForClickEvent && picture < ratingLooks.size()) {
        // The tween keys the word's alpha and pop; its colour and size say the band.
        const RatingLook& look = ratingLooks[picture];
        // Alpha is carried over from the current colour because the animation owns it; writing the
        // look's alpha would disturb the fade.
        messageForClickEvent->color = {look.color.r, look.color.g, look.color.b, messageForClickEvent->color.a};
        if (auto* rect = messageForClickEvent->gameObject().GetComponent<engine::RectTransform>()) {
            // Computed from the fixed base size, not the current one, so repeated taps do not
            // compound: 100 x 100 at scale 1.5 gives 150 x 150 every time.
            rect->sizeDelta = messageSize * look.scale;
        }
    }
    if (shiftCue) shiftCue->OnRated(rating.picture);
    if (coinManager) coinManager->amountForClicks += rating.bonus;
    static constexpr std::string_view kPictureNames[driving::kRatingPictures] = {"0", "1", "2", "3"};
    // The array is indexed without a test, so RateTap must return a picture below kRatingPictures.
    scene().Record("tap", kPictureNames[rating.picture], value);
    if (messageAnimate) messageAnimate->SetTrigger("Animate");
}

void UIUpdatingManager::ChangePassengerReachedText() {
    if (roadConfig && passengerReachText) {
        char buffer[32];
        const int n = std::snprintf(buffer, sizeof buffer, "%d/%d", roadConfig->passengerAlreadyTraveled, roadConfig->passengerLimit);
        passengerReachText->SetText(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    // Fires even when the label or RoadConfig is missing, since the animation does not depend on
    // the text.
    if (coinPassengerAnim) coinPassengerAnim->SetTrigger("AddedPassenger");
}

void UIUpdatingManager::ChangePassengerReachedText(int limit, int alreadyReached) {
    // A running count-up already follows the live figures.
    if (isValueReached) return;
    StartTask(ChangeValueInPassengerReached(static_cast<float>(limit), static_cast<float>(alreadyReached)));
}

engine::Task UIUpdatingManager::ChangeValueInPassengerReached(float currentPassengerLimitValue, float alreadyReachedValue) {
    isValueReached = true;
    for (;;) {
        // Targets are read again on every pass, so a passenger delivered during the count-up is
        // included. Without RoadConfig the target is the value itself, and the first pass writes
        // the label and ends.
        const float limitTarget = roadConfig ? static_cast<float>(roadConfig->passengerLimit) : currentPassengerLimitValue;
        const float deliveredTarget = roadConfig ? static_cast<float>(roadConfig->passengerAlreadyTraveled) : alreadyReachedValue;
        // A fixed step per frame, not scaled by frame time.
        currentPassengerLimitValue = engine::MoveTowards(currentPassengerLimitValue, limitTarget, 10);
        alreadyReachedValue = engine::MoveTowards(alreadyReachedValue, deliveredTarget, 10);
        WritePassengerReached(alreadyReachedValue, currentPassengerLimitValue);
        // Tested after the write, so the final figures are on screen before the loop ends.
        // Delivered going from 0 to 25 shows 10, 20, then 25, with a frame between passes.
        if (currentPassengerLimitValue == limitTarget && alreadyReachedValue == deliveredTarget) break;
        co_await engine::NextFrame{};
    }
    isValueReached = false;
}

void UIUpdatingManager::WritePassengerReached(float delivered, float limit) {
    if (!passengerReachText) return;
    // Shortest decimal form of each float: whole numbers print without a point.
    char buffer[64];
    // Capping the first number at 30 characters leaves room for the slash and the second one.
    // to_chars adds no terminator, so the length comes from the end pointer.
    char* end = std::to_chars(buffer, buffer + 30, delivered).ptr;
    *end++ = '/';
    end = std::to_chars(end, buffer + sizeof buffer, limit).ptr;
    passengerReachText->SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void UIUpdatingManager::ChangeTransmissionUpgradePrice() {
    if (transmissionUpgradePrice) transmissionUpgradePrice->SetText("Max");
    SetActive(transmissionCoins, false);
    // Hides the label's parent, which takes the whole badge away and not just its number.
    if (transmissionUpgradeButtonData) SetActive(transmissionUpgradeButtonData->gameObject().parent(), false);
}

void UIUpdatingManager::ChangeTransmissionUpgradePrice(double Value) {
    if (transmissionUpgradePrice) numberFormatter.Format(Value, transmissionUpgradePrice->text);
    SetActive(transmissionCoins, true);
    if (transmissionUpgradeButtonData) {
        static constexpr std::string_view kKey = "transmissionUpgrade";
        char key[40];
        // Steps are stored per bus: bus 2 reads "transmissionUpgrade2", and 0 stands in when there
        // is no RoadConfig. The 19-letter prefix, up to 11 characters of number and the terminator
        // fit in 40.
        const int n = std::snprintf(key, sizeof key, "%.*s%d", static_cast<int>(kKey.size()), kKey.data(),
                                    roadConfig ? roadConfig->busNumber : 0);
        // The stored count is of steps already bought, so a stored 3 shows 4.
        WriteInt(transmissionUpgradeButtonData, EncryptedPrefs::GetInt(std::string_view(key, static_cast<std::size_t>(n))) + 1);
        SetActive(transmissionUpgradeButtonData->gameObject().parent(), true);
    }
}

void UIUpdatingManager::ChangePassengerUpgradePrice() {
    if (passengerUpgradePrice) passengerUpgradePrice->SetText("Max");
    SetActive(passengerCoins, false);
}

void UIUpdatingManager::ChangePassengerUpgradePrice(double Value) {
    SetActive(passengerCoins, true);
    if (passengerUpgradePrice) numberFormatter.Format(Value, passengerUpgradePrice->text);
}

}  // namespace brellow
