#include "platform/services/LocalServices.h"

#include "platform/sqlite/SqlitePreferenceStore.h"

namespace platform {

namespace {
SqliteDatabase* DatabaseOf(engine::PreferenceStore& store) {
    auto* sqlite = dynamic_cast<SqlitePreferenceStore*>(&store);
    return sqlite ? &sqlite->Database() : nullptr;
}
}  // namespace

LocalServices::LocalServices(engine::PreferenceStore& store, engine::EventRecorder* recorder,
                             const std::filesystem::path& analyticsPath)
    : analyticsLog_(analyticsPath),
      progressionAnalytics_(analyticsLog_),
      appEventAnalytics_(analyticsLog_),
      leaderboard_(std::make_unique<LocalLeaderboard>(DatabaseOf(store))),
      notifications_(DatabaseOf(store)),
      vibration_(recorder) {}

engine::PlatformServices LocalServices::Services() {
    engine::PlatformServices services;
    services.rewardedVideo = &video_;
    services.progressionAnalytics = &progressionAnalytics_;
    services.appEventAnalytics = &appEventAnalytics_;
    services.leaderboard = leaderboard_.get();
    services.notifications = &notifications_;
    services.vibration = &vibration_;
    return services;
}

}  // namespace platform
