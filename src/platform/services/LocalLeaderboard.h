// The leaderboard without a platform account: the local player's reported
// scores are kept in the back end's ScoreStorage (a table of the preference
// store's database, a localStorage entry), so they survive restarts.
// Sign-in succeeds unless a test or scenario says otherwise. Its view
// (LeaderboardOverlay) shows while the game has opened it and the player
// has not closed it.
#pragma once

#include "engine/services/LeaderboardService.h"
#include "platform/services/ScoreStorage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LocalLeaderboard final : public engine::LeaderboardService {
public:
    /// Keeps the scores in `storage` (which must outlive this); null keeps
    /// them in memory for this session. A storage that fails is reported once
    /// and the scores of the session are then kept in memory only.
    explicit LocalLeaderboard(ScoreStorage* storage);

    /// Whether the next sign-ins succeed.
    void SetSignInSucceeds(bool succeeds) { signInSucceeds_ = succeeds; }

    void Activate() override { active_ = true; }
    /// Answers inside the call.
    void Authenticate(std::function<void(bool)> onDone) override;
    [[nodiscard]] bool IsAuthenticated() const override { return signedIn_; }
    /// Answers inside the call; fails when not signed in.
    void ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> onDone) override;
    void ShowLeaderboard(std::string_view leaderboardId) override;

    /// Every score reported to `leaderboardId`, oldest first.
    [[nodiscard]] std::vector<std::int64_t> Scores(std::string_view leaderboardId) const;
    /// The `count` highest scores reported to `leaderboardId`, best first.
    [[nodiscard]] std::vector<std::int64_t> BestScores(std::string_view leaderboardId, std::size_t count) const;
    [[nodiscard]] bool active() const { return active_; }
    /// Times the game has opened the view.
    [[nodiscard]] int viewsShown() const { return viewsShown_; }

    /// Whether the view is open, and on which leaderboard.
    [[nodiscard]] bool showing() const { return showing_; }
    [[nodiscard]] const std::string& shownLeaderboard() const { return shownLeaderboard_; }
    /// The player closes the view.
    void Close() { showing_ = false; }

private:
    /// Keeps the score, in the storage while it works.
    void Insert(std::string_view leaderboardId, std::int64_t score);
    void Abandon();

    ScoreStorage* storage_;
    std::vector<ScoreRecord> entries_;
    bool signInSucceeds_ = true;
    bool signedIn_ = false;
    bool active_ = false;
    int viewsShown_ = 0;
    bool showing_ = false;
    std::string shownLeaderboard_;
};

}  // namespace platform
