// The outside services of one game session, handed in by the back end like
// engine::Services. Every pointer outlives the scene; any may be null (the
// game then does without that service).
#pragma once

namespace engine {

class RewardedVideoService;
class ProgressionAnalyticsService;
class AppEventAnalyticsService;
class LeaderboardService;
class LocalNotificationService;
class VibrationService;
class AppInstallService;

struct PlatformServices {
    RewardedVideoService* rewardedVideo = nullptr;
    ProgressionAnalyticsService* progressionAnalytics = nullptr;
    AppEventAnalyticsService* appEventAnalytics = nullptr;
    LeaderboardService* leaderboard = nullptr;
    LocalNotificationService* notifications = nullptr;
    /// Present only on Android devices.
    VibrationService* vibration = nullptr;
    /// Present only where the game can be installed (the browser).
    AppInstallService* appInstall = nullptr;
};

}  // namespace engine
