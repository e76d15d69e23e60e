// The phone platform's leaderboard service.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class LeaderboardService {
public:
    virtual ~LeaderboardService() = default;

    /// Makes the platform's game services the active leaderboard provider.
    virtual void Activate() = 0;
    /// Signs the local user in; `onDone(success)` runs on the main thread (possibly inside this call).
    virtual void Authenticate(std::function<void(bool)> onDone) = 0;
    [[nodiscard]] virtual bool IsAuthenticated() const = 0;
    /// Reports `score` to the leaderboard `leaderboardId`; `onDone(success)` as for Authenticate.
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> onDone) = 0;
    /// Opens the platform's view of the leaderboard.
    virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
};

}  // namespace engine
