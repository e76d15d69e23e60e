// The server's storage in one SQLite file (WAL): the embedded default, so
// brellow-server runs with no set-up. One connection writes (SQLite writes
// one at a time anyway); a few more read side by side, as WAL lets readers
// run beside the writer, so board reads never queue behind submissions.
#pragma once

#include "server/storage/BoardRanks.h"
#include "server/storage/Storage.h"

#include "platform/sqlite/SqliteDatabase.h"

#include <filesystem>
#include <memory>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <shared_mutex>
#include <vector>

namespace server {

class SqliteStorage final : public Storage {
public:
    /// Opens (or creates) the file with one writing and `readers` reading
    /// connections; throws StorageUnavailable naming the path and the reason
    /// when it cannot. Call Migrate before use.
    explicit SqliteStorage(const std::filesystem::path& path, int readers = 8);
    ~SqliteStorage() override;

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
    /// A connection and the statements it has prepared, by their text (prepared once, reused).
    struct Connection {
        platform::SqliteDatabase db;
        std::map<std::string, platform::SqliteStatement, std::less<>> statements;
    };

    /// One connection for one call: the writer (held alone) or a free reader.
    class Session {
    public:
        Session(SqliteStorage& storage, bool write);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        [[nodiscard]] platform::SqliteDatabase& db() { return connection_->db; }
        /// Throws StorageUnavailable with `what` and the connection's last error.
        [[noreturn]] void Fail(std::string_view what);
        /// The connection's statement for `sql`, reset and unbound: prepared at
        /// its first use, valid until the session ends (the same text twice is
        /// the same statement).
        [[nodiscard]] platform::SqliteStatement& Prepare(std::string_view sql);
        /// Runs a statement that returns no rows.
        void Run(platform::SqliteStatement& statement, std::string_view what);
        [[nodiscard]] int SchemaVersion();
        /// The board rank of a player whose best is `score`, set by the run `runSeq` (from BoardRanks).
        [[nodiscard]] std::int64_t RankOf(std::int64_t score, std::int64_t runSeq);

    private:
        SqliteStorage& storage_;
        bool write_;
        std::unique_ptr<Connection> reader_;
        Connection* connection_ = nullptr;
        std::vector<platform::SqliteStatement*> used_;
    };

    std::filesystem::path path_;
    std::mutex writeMutex_;
    std::unique_ptr<Connection> writer_;
    std::mutex readMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
    // Ranks, loaded by Migrate and kept with every raised best.
    std::shared_mutex ranksMutex_;
    BoardRanks ranks_;
};

}  // namespace server
