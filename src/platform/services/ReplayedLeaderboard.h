// A leaderboard that hands every reported score on with the replay of the
// run that made it (to the score server's queue, to files), then reports it
// to the leaderboard it wraps as before. A score reported with no run
// recorded goes to the wrapped leaderboard only.
#pragma once

#include "platform/services/RunReplays.h"

#include "engine/services/LeaderboardService.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class ReplayedLeaderboard final : public engine::LeaderboardService {
public:
    /// Receives a reported score and its run's replay, inside the reporting frame.
    using Sink = std::function<void(std::int64_t score, std::string replay)>;

    /// `inner` and `replays` must outlive this.
    ReplayedLeaderboard(engine::LeaderboardService& inner, RunReplays& replays, Sink sink)
        : inner_(inner), replays_(replays), sink_(std::move(sink)) {}

    void Activate() override { inner_.Activate(); }
    void Authenticate(std::function<void(bool)> onDone) override { inner_.Authenticate(std::move(onDone)); }
    [[nodiscard]] bool IsAuthenticated() const override { return inner_.IsAuthenticated(); }
    void ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> onDone) override;
    void ShowLeaderboard(std::string_view leaderboardId) override { inner_.ShowLeaderboard(leaderboardId); }

private:
    engine::LeaderboardService& inner_;
    RunReplays& replays_;
    Sink sink_;
};

}  // namespace platform
