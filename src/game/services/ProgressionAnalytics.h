// Adapter to the progression analytics service: runs started, completed,
// new high scores and failures.
#pragma once

#include "game/core/Singleton.h"

namespace engine {
class ProgressionAnalyticsService;
}

namespace brellow {

class ProgressionAnalytics final : public Singleton<ProgressionAnalytics> {
public:
    void GameStartEvent();
    void GameCompleteEvent(int score);
    void GameCompleteHighScore(int HighScore);
    void GameOverEvent();

    /// Set by the scene builder (null: events go nowhere).
    engine::ProgressionAnalyticsService* service = nullptr;

protected:
    void Start() override;
};

}  // namespace brellow
