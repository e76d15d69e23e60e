/*
 * Each event passes through Send, which writes it to the scene's trace and then hands it to the
 * analytics service if one is set. Start initializes that service. Completed runs and new high
 * scores carry a number, while starts and failures carry none.
 */
#include "game/services/ProgressionAnalytics.h"

#include "engine/Scene.h"
#include "engine/services/ProgressionAnalyticsService.h"

namespace brellow {

namespace {

void Send(const ProgressionAnalytics& adapter, engine::ProgressionStatus status, std::string_view name,
          std::optional<int> value) {
    // Recorded before the null check, so the trace shows the event even with no service set.
    adapter.scene().Record("analytics", name);
    if (adapter.service) adapter.service->AddProgressionEvent(status, name, value);
}

}  // namespace

void ProgressionAnalytics::Start() {
    if (service) service->Initialize();
}

void ProgressionAnalytics::GameStartEvent() { Send(*this, engine::ProgressionStatus::Start, "Game Starts", std::nullopt); }

void ProgressionAnalytics::GameCompleteEvent(int score) { Send(*this, engine::ProgressionStatus::Complete, "Game Complete", score); }

void ProgressionAnalytics::GameCompleteHighScore(int HighScore) {
    Send(*this, engine::ProgressionStatus::Complete, "New High Score", HighScore);
}

void ProgressionAnalytics::GameOverEvent() { Send(*this, engine::ProgressionStatus::Fail, "Game Over", std::nullopt); }

}  // namespace brellow
