// Adapter to the app-event analytics service: named events and the app's
// activation at start and on every resume.
#pragma once

#include "game/core/Singleton.h"

namespace engine {
class AppEventAnalyticsService;
}

namespace brellow {

class AppEventAnalytics final : public Singleton<AppEventAnalytics> {
public:
    void LogGameStartEvent();
    void LogGameCompleteEvent(int score);
    void LogHighScoreEvent(int highScore);
    void LogGameOverEvent();
    void LogVisitBusShopEvent();

    /// Set by the scene builder (null: events go nowhere).
    engine::AppEventAnalyticsService* service = nullptr;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void Activate();
};

}  // namespace brellow
