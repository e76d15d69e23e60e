// The phone's services as local stand-ins: rewarded videos, the two
// analytics services (one sink of JSON lines), the leaderboard and the
// reminders on the back end's storage, and a recorded vibration. They
// outlive the games started on them.
#pragma once

#include "platform/services/AnalyticsSink.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalLeaderboard.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalRewardedVideoService.h"
#include "platform/services/LocalVibration.h"
#include "platform/services/NotificationStorage.h"
#include "platform/services/ScoreStorage.h"

#include "engine/services/PlatformServices.h"

#include <filesystem>
#include <memory>

namespace engine {
class EventRecorder;
class PreferenceStore;
}  // namespace engine

namespace platform {

/// What the services keep between sessions, by back end.
struct LocalServiceStorage {
    std::unique_ptr<AnalyticsSink> analytics;             ///< required
    std::unique_ptr<ScoreStorage> scores;                 ///< null: scores last for the session
    std::unique_ptr<NotificationStorage> notifications;  ///< null: reminders last for the session
};

class LocalServices {
public:
    /// Desktop and headless (platform/sqlite/SqliteServiceStorage.cpp): `store`'s
    /// SQLite database, when it has one, keeps the leaderboard and the
    /// reminders. An empty `analyticsPath` keeps no analytics file.
    LocalServices(engine::PreferenceStore& store, engine::EventRecorder* recorder, const std::filesystem::path& analyticsPath);
    /// Any back end's storage. `recorder` may be null.
    LocalServices(LocalServiceStorage storage, engine::EventRecorder* recorder);

    /// What a game is handed. `vibration` is the stand-in of an Android
    /// device's service, unless the device's own is in use.
    [[nodiscard]] engine::PlatformServices Services();
    /// The device's own vibration instead of the stand-in; null where the
    /// device cannot vibrate (the game then does without). It must outlive this.
    void UseDeviceVibration(engine::VibrationService* vibration) {
        deviceVibration_ = vibration;
        useDeviceVibration_ = true;
    }
    /// Back to the stand-in's recorded vibration (the default).
    void UseStandInVibration() {
        deviceVibration_ = nullptr;
        useDeviceVibration_ = false;
    }
    /// Whether the games started from now on can vibrate.
    [[nodiscard]] bool vibrates() const { return !useDeviceVibration_ || deviceVibration_; }
    /// The leaderboard the games started from now on report to, in place of
    /// the local one (a leaderboard over it: ReplayedLeaderboard); null for
    /// the local one. It must outlive the games.
    void UseLeaderboard(engine::LeaderboardService* leaderboard) { reportTo_ = leaderboard; }
    /// Installing the game, where the platform offers it (the browser); none by default.
    void UseAppInstall(engine::AppInstallService* install) { appInstall_ = install; }

    [[nodiscard]] LocalRewardedVideoService& video() { return video_; }
    [[nodiscard]] LocalNotifications& notifications() { return notifications_; }
    [[nodiscard]] LocalLeaderboard& leaderboard() { return *leaderboard_; }

private:
    LocalServiceStorage storage_;
    LocalProgressionAnalytics progressionAnalytics_;
    LocalAppEventAnalytics appEventAnalytics_;
    std::unique_ptr<LocalLeaderboard> leaderboard_;
    LocalRewardedVideoService video_;
    LocalNotifications notifications_;
    LocalVibration vibration_;
    engine::VibrationService* deviceVibration_ = nullptr;
    bool useDeviceVibration_ = false;
    engine::AppInstallService* appInstall_ = nullptr;
    engine::LeaderboardService* reportTo_ = nullptr;
};

}  // namespace platform
