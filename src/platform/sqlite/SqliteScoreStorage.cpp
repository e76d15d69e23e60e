/*
 * Keeps score records as rows of one table and reads them back in insertion order. Load creates
 * the table when it is absent, while Append only inserts, so the table must already exist when
 * Append runs, which an earlier Load ensures. Both turn a database error into a stored message
 * through Fail.
 */
#include "platform/sqlite/SqliteScoreStorage.h"

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteServiceStorage.h"

namespace platform {

std::optional<std::vector<ScoreRecord>> SqliteScoreStorage::Load() {
    std::vector<ScoreRecord> records;
    const bool read = ReadTable(database_,
                                "CREATE TABLE IF NOT EXISTS leaderboard_scores ("
                                "id INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard TEXT NOT NULL, score INTEGER NOT NULL)",
                                "SELECT leaderboard, score FROM leaderboard_scores ORDER BY id",
                                [&records](const SqliteStatement& row) {
                                    records.push_back({std::string(row.ColumnText(0)), row.ColumnInt64(1)});
                                });
    // Records gathered before a failing step are dropped, so a caller gets the whole table or
    // nothing.
    if (read) return records;
    Fail("cannot use");
    return std::nullopt;
}

bool SqliteScoreStorage::Append(const ScoreRecord& record) {
    SqliteStatement insert = database_.Prepare("INSERT INTO leaderboard_scores (leaderboard, score) VALUES (?1, ?2)");
    if (insert) {
        insert.BindText(1, record.leaderboard);
        insert.BindInt64(2, record.score);
    }
    // An INSERT yields no rows, so success is Done rather than Row.
    if (insert && insert.Next() == SqliteStatement::Step::Done) return true;
    Fail("cannot save a score in");
    return false;
}

void SqliteScoreStorage::Fail(const char* what) {
    problem_ = std::string(what) + " the table leaderboard_scores (" + database_.LastError().message + ")";
}

}  // namespace platform
