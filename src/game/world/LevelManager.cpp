/*
 * Turns a running passenger total into a level, a progress bar and their texts.
 * IncreaseTotalPassenger adds to the total and, once the threshold is met, leaves the level to
 * SetLevel, which climbs over several frames and then updates the display and announces the
 * result.
 */
#include "game/world/LevelManager.h"

#include "game/core/GeneralFloatText.h"
#include "game/presentation/SoundManager.h"
#include "game/screens/popups/PopUpLevelUp.h"
#include "game/ui/PopupQueue.h"

#include "engine/Animator.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <string>

namespace brellow {

void LevelManager::IncreaseTotalPassenger(int value, bool playMusic) {
    passengersReached += value;
    if (passengerRequiredToLvlUp <= static_cast<float>(passengersReached)) StartTask(SetLevel(playMusic));
    else if (passengersReached < 20) WriteLevel();
    RefreshBar();
}

engine::Task LevelManager::SetLevel(bool playMusic) {
    // Every step re-tests the threshold, so tasks started together reach the same level.
    while (passengerRequiredToLvlUp <= static_cast<float>(passengersReached)) {
        // Doubling before the next test lets one large delivery pass several levels: 90 passengers
        // move the threshold from 20 to 40, 80 and 160, ending at level 4.
        passengerRequiredToLvlUp *= 2.0f;
        ++level;
        co_await engine::NextFrame{};
    }
    if (LevelUpAnim) LevelUpAnim->SetTrigger("LevelUp");
    WriteLevel();
    RefreshBar();
    scene().Record("levelUp", "level", level);
    if (playMusic) {
        if (PopUpLevelUp* popup = popUpLevel) PopupQueue::Open(*popup, [popup] { popup->Show(); });
        if (SoundManager* sound = SoundManager::Instance) sound->PlayClip(sound->levelUp);
    }
    co_await engine::NextFrame{};
}

void LevelManager::WriteLevel() {
    if (levelText) levelText->SetText(std::to_string(level));
}

void LevelManager::RefreshBar() {
    // The bar counts from zero, not from the previous level: 30 passengers against a threshold of
    // 40 fill 0.75.
    if (lvlCompleteBar) lvlCompleteBar->fillAmount = static_cast<float>(passengersReached) / passengerRequiredToLvlUp;
    if (passengerText) passengerText->SetText(std::to_string(passengersReached) + "/" + GeneralFloatText(passengerRequiredToLvlUp));
}

}  // namespace brellow
