/*
 * Keeps the scores in a list in memory that answers the queries, with the storage as its lasting
 * copy. The constructor fills the list from the storage, and each accepted score then goes to
 * both. The first failed load or append drops the storage for good, while the list carries on. A
 * score is accepted only while signed in, so Authenticate has to come before ReportScore.
 */
#include "platform/services/LocalLeaderboard.h"

#include "engine/Log.h"

#include <algorithm>
#include <functional>

namespace platform {

LocalLeaderboard::LocalLeaderboard(ScoreStorage* storage) : storage_(storage) {
    if (!storage_) return;
    if (std::optional<std::vector<ScoreRecord>> stored = storage_->Load()) {
        entries_ = std::move(*stored);
    } else {
        Abandon();
    }
}

void LocalLeaderboard::Insert(std::string_view leaderboardId, std::int64_t score) {
    entries_.push_back({std::string(leaderboardId), score});
    // The list already holds the score, so a failed append loses nothing within the session.
    if (storage_ && !storage_->Append(entries_.back())) Abandon();
}

void LocalLeaderboard::Abandon() {
    engine::Log::Error("leaderboard: " + storage_->Problem() + "; scores of this session are kept in memory only");
    storage_ = nullptr;
}

void LocalLeaderboard::Authenticate(std::function<void(bool)> onDone) {
    // A failed sign-in also ends an earlier successful one.
    signedIn_ = signInSucceeds_;
    if (onDone) onDone(signedIn_);
}

void LocalLeaderboard::ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> onDone) {
    if (signedIn_) Insert(leaderboardId, score);
    if (onDone) onDone(signedIn_);
}

void LocalLeaderboard::ShowLeaderboard(std::string_view leaderboardId) {
    ++viewsShown_;
    shownLeaderboard_.assign(leaderboardId.data(), leaderboardId.size());
    showing_ = true;
}

std::vector<std::int64_t> LocalLeaderboard::Scores(std::string_view leaderboardId) const {
    std::vector<std::int64_t> scores;
    for (const ScoreRecord& e : entries_) {
        if (e.leaderboard == leaderboardId) scores.push_back(e.score);
    }
    return scores;
}

std::vector<std::int64_t> LocalLeaderboard::BestScores(std::string_view leaderboardId, std::size_t count) const {
    std::vector<std::int64_t> best = Scores(leaderboardId);
    // Clamped so that the sort's middle can't pass the end. Scores 50, 90, 70 with count 2 become
    // 90, 70 and the 50 is erased; count 10 sorts all three.
    const auto end = best.begin() + static_cast<std::ptrdiff_t>(std::min(count, best.size()));
    std::partial_sort(best.begin(), end, best.end(), std::greater<>());
    best.erase(end, best.end());
    return best;
}

}  // namespace platform
