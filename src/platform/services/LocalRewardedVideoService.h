// Rewarded videos without an ad network: a "video" is a full-screen
// countdown with a skip button, ending as the test or scenario set it up
// (ready or not, finished, skipped or failed, how long it lasts).
//
// Its view (VideoOverlay) calls Update first in each frame; outcomes
// are delivered from there, so with the default length of 0 a video's
// outcome arrives in the frame after the one that asked for it.
#pragma once

#include "engine/services/RewardedVideoService.h"

#include <functional>
#include <string>

namespace platform {

class LocalRewardedVideoService final : public engine::RewardedVideoService {
public:
    /// What the renderer draws while a video shows.
    struct Overlay {
        bool showing = false;
        float remainingSeconds = 0.0f;
        bool skipAvailable = false;
    };

    /// Whether a video is ready (for every placement); ready by default.
    void SetReady(bool ready) { ready_ = ready; }
    [[nodiscard]] bool ready() const { return ready_; }
    /// How every video shown from now on ends; Finished by default.
    void SetOutcome(engine::ShowResult outcome) { outcome_ = outcome; }
    [[nodiscard]] engine::ShowResult outcome() const { return outcome_; }
    /// Length of every video shown from now on, in game seconds (0: the next frame).
    void SetDuration(double seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    /// Seconds into a video before its skip button appears (5 by default).
    void SetSkipDelay(double seconds) { skipDelay_ = seconds < 0 ? 0 : seconds; }
    /// As a player meets it in the window and the browser: a few seconds,
    /// skippable after two (scripts set their own with `ads`).
    void SetPlayedTimings() {
        SetDuration(5.0);
        SetSkipDelay(2.0);
    }
    [[nodiscard]] double duration() const { return duration_; }
    [[nodiscard]] double skipDelay() const { return skipDelay_; }

    void Initialize(std::string_view gameId, bool testMode) override;
    [[nodiscard]] bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, std::function<void(engine::ShowResult)> onResult) override;

    /// Advances the video showing by one frame of `deltaSeconds` game time
    /// and delivers its outcome when it is over.
    void Update(double deltaSeconds);
    /// The skip button: ends the video as skipped; false when no skip is offered.
    bool Skip();

    [[nodiscard]] const Overlay& overlay() const { return overlay_; }
    [[nodiscard]] bool initialized() const { return initialized_; }
    [[nodiscard]] const std::string& gameId() const { return gameId_; }
    [[nodiscard]] int videosShown() const { return videosShown_; }

private:
    void Finish(engine::ShowResult result);

    bool ready_ = true;
    engine::ShowResult outcome_ = engine::ShowResult::Finished;
    double duration_ = 0.0;
    double skipDelay_ = 5.0;

    bool initialized_ = false;
    std::string gameId_;
    int videosShown_ = 0;

    // The request in progress: a shown video, or a refused one whose
    // failure is delivered in the next update.
    std::function<void(engine::ShowResult)> pending_;
    engine::ShowResult pendingResult_ = engine::ShowResult::Failed;
    double elapsed_ = 0.0;
    double length_ = 0.0;
    Overlay overlay_;
};

}  // namespace platform
