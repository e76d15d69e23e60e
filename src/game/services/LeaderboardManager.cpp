/*
 * Static calls reach the platform through the manager that woke last, kept in active_. Start
 * activates the service before signing in, and a score goes out only if the service then reports
 * the user as authenticated. The results of sign-in and reporting arrive in callbacks that capture
 * nothing, so they do not depend on the manager still existing.
 */
#include "game/services/LeaderboardManager.h"

#include "engine/Log.h"
#include "engine/services/LeaderboardService.h"

namespace brellow {

std::string LeaderboardManager::leaderboard;
LeaderboardManager* LeaderboardManager::active_ = nullptr;

namespace {

engine::LeaderboardService* Service(LeaderboardManager* manager) { return manager ? manager->service : nullptr; }

}  // namespace

void LeaderboardManager::Awake() { active_ = this; }

void LeaderboardManager::OnDestroy() {
    // A later manager may have taken over active_; destroying an earlier one must not clear it.
    if (active_ == this) active_ = nullptr;
}

void LeaderboardManager::Start() {
    if (!service) return;
    service->Activate();
    AuthenticateToGameCenter();
}

void LeaderboardManager::AuthenticateToGameCenter() {
    engine::LeaderboardService* platform = Service(active_);
    if (!platform) return;
    platform->Authenticate([](bool success) {
        engine::Log::Info(success ? "Authentication successful" : "Authentication failed");
    });
}

void LeaderboardManager::ReportScore(int score) {
    engine::LeaderboardService* platform = Service(active_);
    if (!platform || !platform->IsAuthenticated()) return;
    platform->ReportScore(score, leaderboard, [](bool success) {
        engine::Log::Info(success ? "Reported score successfully" : "Failed to report score");
    });
}

void LeaderboardManager::ShowLeaderboard() {
    if (engine::LeaderboardService* platform = Service(active_)) platform->ShowLeaderboard(leaderboard);
    engine::Log::Error("LeaderBoard Show");
}

}  // namespace brellow
