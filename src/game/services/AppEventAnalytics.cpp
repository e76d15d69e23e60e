/*
 * Reports app activation and named game events to an analytics service that may be absent.
 * Activation runs at start and on each return from pause, while the Log methods all go through
 * Send.
 */
#include "game/services/AppEventAnalytics.h"

#include "engine/Scene.h"
#include "engine/services/AppEventAnalyticsService.h"

#include <array>

namespace brellow {

namespace {

// The scene's record is written first and does not need the service, so events are still recorded
// when none is set.
void Send(const AppEventAnalytics& adapter, std::string_view name, std::span<const engine::AppEventParameter> parameters) {
    adapter.scene().Record("analytics", name);
    if (adapter.service) adapter.service->LogAppEvent(name, std::nullopt, parameters);
}

}  // namespace

void AppEventAnalytics::Start() { Activate(); }

void AppEventAnalytics::OnApplicationPause(bool paused) {
    if (!paused) Activate();
}

void AppEventAnalytics::Activate() {
    if (!service) return;
    if (service->IsInitialized()) {
        service->ActivateApp();
    } else {
        engine::AppEventAnalyticsService* target = service;
        // Activation waits for initialization to call back. The lambda holds the service pointer
        // instead of this component, so the service must still exist at that moment.
        service->Initialize([target] { target->ActivateApp(); });
    }
}

void AppEventAnalytics::LogGameStartEvent() { Send(*this, "GameStart", {}); }

void AppEventAnalytics::LogGameCompleteEvent(int score) {
    const std::array<engine::AppEventParameter, 1> parameters{{{"Score", score}}};
    Send(*this, "GameComplete", parameters);
}

void AppEventAnalytics::LogHighScoreEvent(int highScore) {
    const std::array<engine::AppEventParameter, 1> parameters{{{"highScore", highScore}}};
    Send(*this, "HighScore", parameters);
}

void AppEventAnalytics::LogGameOverEvent() { Send(*this, "GameOver", {}); }

void AppEventAnalytics::LogVisitBusShopEvent() { Send(*this, "VIsitBusShop", {}); }

}  // namespace brellow
