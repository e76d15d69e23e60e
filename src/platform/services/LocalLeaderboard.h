// The leaderboard without a platform account: the local player's reported
// scores are kept in the table leaderboard_scores of the preference store's
// database file, so they survive restarts. Sign-in succeeds unless a test
// or scenario says otherwise.
#pragma once

#include "engine/services/LeaderboardService.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SqliteDatabase;

class LocalLeaderboard final : public engine::LeaderboardService {
public:
    /// Keeps the scores in `database` (the preference store's connection,
    /// which must outlive this); null keeps them in memory for this session.
    explicit LocalLeaderboard(SqliteDatabase* database);

    /// Whether the next sign-ins succeed.
    void SetSignInSucceeds(bool succeeds) { signInSucceeds_ = succeeds; }

    void Activate() override { active_ = true; }
    /// Answers inside the call.
    void Authenticate(std::function<void(bool)> onDone) override;
    [[nodiscard]] bool IsAuthenticated() const override { return signedIn_; }
    /// Answers inside the call; fails when not signed in or the write fails.
    void ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> onDone) override;
    void ShowLeaderboard(std::string_view leaderboardId) override;

    /// Every score reported to `leaderboardId`, oldest first.
    [[nodiscard]] std::vector<std::int64_t> Scores(std::string_view leaderboardId) const;
    [[nodiscard]] bool active() const { return active_; }
    [[nodiscard]] int viewsShown() const { return viewsShown_; }

private:
    struct Entry {
        std::string leaderboard;
        std::int64_t score = 0;
    };
    [[nodiscard]] bool Load();
    [[nodiscard]] bool Insert(std::string_view leaderboardId, std::int64_t score);

    SqliteDatabase* database_;
    std::vector<Entry> entries_;
    bool signInSucceeds_ = true;
    bool signedIn_ = false;
    bool active_ = false;
    int viewsShown_ = 0;
};

}  // namespace platform
