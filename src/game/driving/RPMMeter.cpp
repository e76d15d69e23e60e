/*
 * Draws the needle and band from RoadConfig's speeds on late ticks between StartRPM and StopRPM.
 * LateTick leaves its results in the band's fill and in isRedZone. OnClickMessage scores the
 * first, and InputManager::StartTimer uses up the second to choose a smaller speed gain.
 */
#include "game/driving/RPMMeter.h"

#include "game/core/ProcessingUpdate.h"
#include "game/driving/BusBehaviourManager.h"
#include "game/driving/DrivingRules.h"
#include "game/driving/RoadConfig.h"
#include "game/screens/UIUpdatingManager.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace brellow {

bool RPMMeter::isRedZone = false;

void RPMMeter::StartRPM() {
    isRedZone = false;
    ResetGauge();
    ProcessingUpdate::Instance->Add(this);
}

void RPMMeter::StopRPM() {
    isRedZone = false;
    ProcessingUpdate::Instance->Remove(this);
    ResetGauge();
}

void RPMMeter::ResetGauge() {
    if (RPMIndicator) RPMIndicator->transform().SetLocalEulerAngles({0, 0, 0});
    if (blueLine) blueLine->fillAmount = driving::kRestFill;
}

void RPMMeter::LateTick() {
    const RoadConfig& rc = *roadConfig;
    float z = 0.0f;
    if (busBehaviourManager->currentRoadBehaviour.behaviourType == BehaviourType::Boost) {
        // Progress through the gear just engaged.
        const auto gear = static_cast<float>(rc.vehicleSpeedValue);
        // A speed value of 20 and a target of 60 span 40 to 60, so a speed of 50 gives 0.5, a fill
        // of 0.47 and, with targetAngle 180, a needle at -135 degrees.
        currentAngle = (rc.vehicleCurrentSpeed - (rc.vehicleTargetSpeed - gear)) / gear;
        BlueLineFillAmount(currentAngle);
        z = -(currentAngle * (targetAngle - 90.0f) + 90.0f);
    } else {
        // A target of 0 would divide by zero, so progress counts as 0 then.
        currentAngle = rc.vehicleTargetSpeed != 0.0f ? rc.vehicleCurrentSpeed / rc.vehicleTargetSpeed : 0.0f;
        BlueLineFillAmount();
        z = -(currentAngle * targetAngle);
    }
    if (RPMIndicator) RPMIndicator->transform().SetLocalEulerAngles({0, 0, z});
    // Only raised here, never lowered, so a later drop in fill does not cancel it.
    if (blueLine && blueLine->fillAmount > driving::kRedZoneFill) isRedZone = true;
}

void RPMMeter::BlueLineFillAmount() {
    if (blueLine) blueLine->fillAmount = driving::FillOverRange(currentAngle);
}

void RPMMeter::BlueLineFillAmount(float Value) {
    if (blueLine) blueLine->fillAmount = driving::FillOverGear(Value);
}

void RPMMeter::OnClickMessage() {
    const float fill = blueLine ? blueLine->fillAmount : 0.0f;
    // A fill of 0.5 scores about 84.7; without a band the score is 0.
    if (UIUpdatingManager* ui = UIUpdatingManager::Instance) ui->DisplayMessageOfClick(driving::TapScore(fill));
    busBehaviourManager->ChangeBehaviour(BehaviourType::Boost);
}

}  // namespace brellow
