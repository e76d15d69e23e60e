#include "platform/services/LocalLeaderboard.h"

#include "platform/sqlite/SqliteDatabase.h"

#include "engine/Log.h"

namespace platform {

LocalLeaderboard::LocalLeaderboard(SqliteDatabase* database) : database_(database) {
    if (database_ && !Load()) {
        engine::Log::Error("leaderboard: cannot use the table leaderboard_scores (" + database_->LastError().message +
                           "); scores of this session are kept in memory only");
        database_ = nullptr;
    }
}

bool LocalLeaderboard::Load() {
    if (!database_->Exec("CREATE TABLE IF NOT EXISTS leaderboard_scores ("
                         "id INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL, score INTEGER NOT NULL)")) {
        return false;
    }
    SqliteStatement select = database_->Prepare("SELECT leaderboard, score FROM leaderboard_scores ORDER BY id");
    if (!select) return false;
    for (;;) {
        const SqliteStatement::Step step = select.Next();
        if (step == SqliteStatement::Step::Done) return true;
        if (step == SqliteStatement::Step::Error) return false;
        entries_.push_back({std::string(select.ColumnText(0)), select.ColumnInt64(1)});
    }
}

bool LocalLeaderboard::Insert(std::string_view leaderboardId, std::int64_t score) {
    if (!database_) return true;
    SqliteStatement insert = database_->Prepare("INSERT INTO leaderboard_scores (leaderboard, score) VALUES (?1, ?2)");
    if (!insert) return false;
    insert.BindText(1, leaderboardId);
    insert.BindInt64(2, score);
    return insert.Next() == SqliteStatement::Step::Done;
}

void LocalLeaderboard::Authenticate(std::function<void(bool)> onDone) {
    signedIn_ = signInSucceeds_;
    if (onDone) onDone(signedIn_);
}

void LocalLeaderboard::ReportScore(std::int64_t score, std::string_view leaderboardId, std::function<void(bool)> onDone) {
    bool stored = false;
    if (signedIn_ && Insert(leaderboardId, score)) {
        entries_.push_back({std::string(leaderboardId), score});
        stored = true;
    }
    if (onDone) onDone(stored);
}

void LocalLeaderboard::ShowLeaderboard(std::string_view /*leaderboardId*/) { ++viewsShown_; }

std::vector<std::int64_t> LocalLeaderboard::Scores(std::string_view leaderboardId) const {
    std::vector<std::int64_t> scores;
    for (const Entry& e : entries_) {
        if (e.leaderboard == leaderboardId) scores.push_back(e.score);
    }
    return scores;
}

}  // namespace platform
