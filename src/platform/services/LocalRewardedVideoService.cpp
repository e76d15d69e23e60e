#include "platform/services/LocalRewardedVideoService.h"

#include <utility>

namespace platform {

namespace {
// Frame times summed in floating point fall just short of whole seconds.
constexpr double kEpsilon = 1e-9;
}  // namespace

void LocalRewardedVideoService::Initialize(std::string_view gameId, bool /*testMode*/) {
    initialized_ = true;
    gameId_.assign(gameId.data(), gameId.size());
}

bool LocalRewardedVideoService::IsReady(std::string_view /*placementId*/) const {
    return initialized_ && ready_ && !pending_;
}

void LocalRewardedVideoService::Show(std::string_view /*placementId*/, std::function<void(engine::ShowResult)> onResult) {
    if (!onResult) return;
    if (pending_) {
        // One video at a time: the second request fails at once, beside the first.
        onResult(engine::ShowResult::Failed);
        return;
    }
    pending_ = std::move(onResult);
    elapsed_ = 0.0;
    if (!initialized_ || !ready_) {
        pendingResult_ = engine::ShowResult::Failed;
        length_ = 0.0;
        return;
    }
    ++videosShown_;
    pendingResult_ = outcome_;
    length_ = duration_;
    overlay_ = {true, static_cast<float>(length_), skipDelay_ <= 0.0};
}

void LocalRewardedVideoService::Update(double deltaSeconds) {
    if (!pending_) return;
    elapsed_ += deltaSeconds;
    if (elapsed_ + kEpsilon >= length_) {
        Finish(pendingResult_);
        return;
    }
    overlay_.remainingSeconds = static_cast<float>(length_ - elapsed_);
    overlay_.skipAvailable = elapsed_ + kEpsilon >= skipDelay_;
}

bool LocalRewardedVideoService::Skip() {
    if (!pending_ || !overlay_.showing || !overlay_.skipAvailable) return false;
    Finish(engine::ShowResult::Skipped);
    return true;
}

void LocalRewardedVideoService::Finish(engine::ShowResult result) {
    // Cleared before the call: the callback may show the next video.
    auto callback = std::move(pending_);
    pending_ = nullptr;
    overlay_ = {};
    callback(result);
}

}  // namespace platform
