#include "platform/services/LocalServices.h"

#include <cassert>

namespace platform {

LocalServices::LocalServices(LocalServiceStorage storage, engine::EventRecorder* recorder)
    : storage_((assert(storage.analytics && "the services need an analytics sink"), std::move(storage))),
      progressionAnalytics_(*storage_.analytics),
      appEventAnalytics_(*storage_.analytics),
      leaderboard_(std::make_unique<LocalLeaderboard>(storage_.scores.get())),
      notifications_(storage_.notifications.get()),
      vibration_(recorder) {}

// The pointers are chosen at the call: a later UseLeaderboard or UseDeviceVibration doesn't change
// a set already handed out.
engine::PlatformServices LocalServices::Services() {
    engine::PlatformServices services;
    services.rewardedVideo = &video_;
    services.progressionAnalytics = &progressionAnalytics_;
    services.appEventAnalytics = &appEventAnalytics_;
    services.leaderboard = reportTo_ ? reportTo_ : leaderboard_.get();
    services.notifications = &notifications_;
    services.vibration = useDeviceVibration_ ? deviceVibration_ : &vibration_;
    services.appInstall = appInstall_;
    return services;
}

}  // namespace platform
