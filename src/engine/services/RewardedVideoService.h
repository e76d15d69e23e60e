// The rewarded-video advertising service the game shows its videos through.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

/// How a shown video ended, in the service's own numbering.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    /// Starts the service for this game's identifier; videos load from then on.
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    /// Whether a video for `placementId` can be shown now.
    [[nodiscard]] virtual bool IsReady(std::string_view placementId) const = 0;
    /// Shows a video; `onResult` is called once, on the main thread, also when
    /// the video cannot be shown. Ask IsReady first: a request while another
    /// video shows fails inside the call.
    virtual void Show(std::string_view placementId, std::function<void(ShowResult)> onResult) = 0;
};

}  // namespace engine
