// The player's level, rebuilt at every start from the stations' delivered
// counts: level 2 at 20 passengers, then every doubling.
#pragma once

#include "game/core/Singleton.h"

#include "engine/Task.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace brellow {

class PopUpLevelUp;

class LevelManager final : public Singleton<LevelManager> {
public:
    int level = 1;
    int passengersReached = 0;
    float passengerRequiredToLvlUp = 20.0f;
    engine::Text* levelText = nullptr;
    engine::Text* passengerText = nullptr;  ///< "19/20"
    engine::Image* lvlCompleteBar = nullptr;
    engine::Animator* LevelUpAnim = nullptr;  ///< "LevelUp"
    PopUpLevelUp* popUpLevel = nullptr;

    [[nodiscard]] int Level() const { return level; }
    /// Adds delivered passengers; the popup and sound only when playMusic.
    void IncreaseTotalPassenger(int value, bool playMusic);
    /// One level-up per frame until the threshold lies ahead, then one announcement.
    engine::Task SetLevel(bool playMusic);

private:
    void RefreshBar();
    void WriteLevel();
};

}  // namespace brellow
