// The leaderboard's scores in the table leaderboard_scores of the
// preference store's database (id, leaderboard, score), created when missing.
#pragma once

#include "platform/services/ScoreStorage.h"

namespace platform {

class SqliteDatabase;

class SqliteScoreStorage final : public ScoreStorage {
public:
    /// `database` (the preference store's connection) must outlive this.
    explicit SqliteScoreStorage(SqliteDatabase& database) : database_(database) {}

    [[nodiscard]] std::optional<std::vector<ScoreRecord>> Load() override;
    [[nodiscard]] bool Append(const ScoreRecord& record) override;
    [[nodiscard]] std::string Problem() const override { return problem_; }

private:
    void Fail(const char* what);

    SqliteDatabase& database_;
    std::string problem_;
};

}  // namespace platform
