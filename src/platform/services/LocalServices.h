// The phone's services as local stand-ins, for the desktop and headless
// games: rewarded videos, the two analytics services (one JSON-lines file),
// the leaderboard and reminders in the preference store's database, and a
// recorded vibration. They outlive the games started on them.
#pragma once

#include "platform/services/JsonLineLog.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalRewardedVideoService.h"
#include "platform/services/LocalVibration.h"

#include "engine/services/PlatformServices.h"

#include <filesystem>
#include <memory>

namespace engine {
class EventRecorder;
class PreferenceStore;
}  // namespace engine

namespace platform {

class LocalServices {
public:
    /// `store` is the game's store: its SQLite database, when it has one,
    /// keeps the leaderboard and the reminders. An empty `analyticsPath` keeps no analytics file.
    LocalServices(engine::PreferenceStore& store, engine::EventRecorder* recorder, const std::filesystem::path& analyticsPath);

    /// What a game is handed. `vibration` is the stand-in of an Android device's service.
    [[nodiscard]] engine::PlatformServices Services();

    [[nodiscard]] LocalRewardedVideoService& video() { return video_; }
    [[nodiscard]] LocalNotifications& notifications() { return notifications_; }
    [[nodiscard]] LocalLeaderboard& leaderboard() { return *leaderboard_; }

private:
    JsonLineLog analyticsLog_;
    LocalProgressionAnalytics progressionAnalytics_;
    LocalAppEventAnalytics appEventAnalytics_;
    std::unique_ptr<LocalLeaderboard> leaderboard_;
    LocalRewardedVideoService video_;
    LocalNotifications notifications_;
    LocalVibration vibration_;
};

}  // namespace platform
