// The server's storage in one SQLite file (WAL): the embedded default, so
// brellow-server runs with no set-up. One connection behind a mutex: every
// statement is short, and SQLite writes one at a time anyway.
#pragma once

#include "server/storage/Storage.h"

#include "platform/sqlite/SqliteDatabase.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace server {

class SqliteStorage final : public Storage {
public:
    /// Opens (or creates) the file; throws StorageUnavailable naming the
    /// path and the reason when it cannot. Call Migrate before use.
    explicit SqliteStorage(const std::filesystem::path& path);

    [[nodiscard]] std::string_view Kind() const override { return "sqlite"; }
    void Migrate() override;
    [[nodiscard]] int SchemaVersion() override;

    [[nodiscard]] bool CreatePlayer(const StoredPlayer& player) override;
    [[nodiscard]] std::optional<StoredPlayer> FindPlayer(std::string_view id) override;

    [[nodiscard]] std::optional<RunReceipt> FindRun(std::string_view player, std::string_view run) override;
    RecordedRun RecordRun(const NewRun& run) override;

    [[nodiscard]] std::optional<std::int64_t> BestScore(std::string_view player) override;
    [[nodiscard]] std::vector<BoardRow> Top(int limit) override;
    [[nodiscard]] std::optional<BoardRow> Rank(std::string_view player) override;
    [[nodiscard]] std::vector<BoardRow> Around(std::string_view player, int neighbours) override;
    [[nodiscard]] std::int64_t TotalOnBoard() override;

    void AppendEvents(std::string_view player, const std::vector<EventLine>& lines, std::int64_t receivedAtMs) override;
    [[nodiscard]] std::int64_t EventCount() override;
    [[nodiscard]] std::vector<EventLine> RecentEvents(std::string_view player, int limit) override;

    std::int64_t NoteAttempt(std::string_view player, std::int64_t nowMs, std::int64_t windowMs) override;

    void Ping() override;

private:
    /// Throws StorageUnavailable with `what` and the connection's last error.
    [[noreturn]] void Fail(std::string_view what);
    [[nodiscard]] platform::SqliteStatement Prepare(std::string_view sql);
    /// Runs a statement that returns no rows.
    void Run(platform::SqliteStatement& statement, std::string_view what);
    [[nodiscard]] int SchemaVersionLocked();
    /// The board row of a player whose best is `score`, set by the run `runSeq`.
    [[nodiscard]] std::int64_t RankOf(std::int64_t score, std::int64_t runSeq);

    std::filesystem::path path_;
    std::mutex mutex_;
    std::optional<platform::SqliteDatabase> db_;
};

}  // namespace server
