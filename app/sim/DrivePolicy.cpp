#include "sim/DrivePolicy.h"

#include "game/driving/DrivingRules.h"
#include "game/driving/InputManager.h"
#include "game/driving/RPMMeter.h"
#include "game/scene/GameParts.h"

#include "engine/Random.h"
#include "engine/Ui.h"

#include <numeric>

namespace sim {

std::optional<DrivePolicy> ParseDrivePolicy(std::string_view name) {
    if (name == "perfect") return DrivePolicy::Perfect;
    if (name == "early") return DrivePolicy::Early;
    if (name == "late") return DrivePolicy::Late;
    if (name == "miss") return DrivePolicy::Miss;
    return std::nullopt;
}

DrivePolicy DriveDecider::Draw() {
    const int total = std::accumulate(mix_.shares.begin(), mix_.shares.end(), 0);
    int pick = random_->Range(0, total);
    for (std::size_t i = 0; i < mix_.shares.size(); ++i) {
        if (pick < mix_.shares[i]) return static_cast<DrivePolicy>(i);
        pick -= mix_.shares[i];
    }
    return DrivePolicy::Perfect;  // unreachable while a share is above 0
}

bool DriveDecider::TapNextFrame(const brellow::GameParts& parts, int stepsLastFrame, int stepsNextFrame) {
    const brellow::InputManager& input = *parts.inputManager;
    const bool windowOpen = input.IsTaskRunning(input.waitForClickInput) && !input.isShiftDone;
    if (!windowOpen) {
        lastFill_ = -1.0f;
        perStep_ = 0.0f;
        return false;
    }
    // A tap in the coming frame is rated by the fill the gauge shows now.
    const float fill = parts.rpmMeter->blueLine->fillAmount;
    const float previous = lastFill_;
    lastFill_ = fill;
    if (previous < 0.0f && random_) policy_ = Draw();  // a window has just opened
    switch (policy_) {
        case DrivePolicy::Miss: return false;
        case DrivePolicy::Early: return true;
        case DrivePolicy::Late: return brellow::RPMMeter::isRedZone;
        case DrivePolicy::Perfect: break;
    }
    if (fill > brellow::driving::kRedZoneFill) return true;  // too late for the best rating: take what is left
    // The speed changes by the same amount every fixed step within a gear, so
    // the fill does too. A frame without a fixed step keeps the last known
    // change, or the next frame could cross unseen.
    if (previous >= 0.0f && stepsLastFrame > 0) perStep_ = (fill - previous) / static_cast<float>(stepsLastFrame);
    // Tap now if the next frame would cross into the red zone.
    return fill + perStep_ * static_cast<float>(stepsNextFrame) > brellow::driving::kRedZoneFill;
}

}  // namespace sim
