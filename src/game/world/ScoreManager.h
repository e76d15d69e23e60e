// The run's distance score (speed / 10 per fixed step) and the saved high score.
#pragma once

#include "game/core/Singleton.h"

namespace brellow {

class ScoreManager final : public Singleton<ScoreManager> {
public:
    float score = 0.0f;  ///< set only here
    int highScore = 0;   ///< saved as "HighScore"

    /// score += value, shown truncated.
    void IncreaseScore(float value);
    /// Settles the run's score against the high score (saves, reports), then score = 0.
    void CheckHighScore();

protected:
    void Start() override;
};

}  // namespace brellow
