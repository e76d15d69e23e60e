// The server's storage on one PostgreSQL database, for when one machine is
// not enough: any number of server processes share the database, each with
// its own pool of connections. Every statement is prepared once per
// connection with bound parameters. A database that goes away (restarted,
// unreachable) makes the operation in hand throw StorageUnavailable; the
// pool reconnects on the next one, so the server recovers by itself.
#pragma once

#include "server/storage/PostgresConnectionPool.h"
#include "server/storage/Storage.h"

#include <string>

namespace server {

/// Whether a libpq connection string or URI carries a password (one that
/// cannot be parsed is taken to, since it cannot be shown either).
[[nodiscard]] bool ConnectionNamesAPassword(const std::string& connection);

/// "PostgreSQL database D on H:P", how messages name a connection string:
/// never the string itself. Throws StorageUnavailable when it cannot be parsed.
[[nodiscard]] std::string DescribeConnection(const std::string& connection);

class PostgresStorage final : public Storage {
public:
    /// `connection` is a libpq connection string or URI; it may hold a
    /// password, so messages name only its host, port and database
    /// ("PostgreSQL database D on H:P"). `poolSize` connections at most, one
    /// per worker thread that may use it at once. Connects once to check the
    /// address; throws StorageUnavailable when it cannot.
    PostgresStorage(std::string connection, int poolSize);

    [[nodiscard]] std::string_view Kind() const override { return "postgresql"; }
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
    /// Whether an operation may run a second time on a fresh connection when
    /// the first one broke under it: yes where doing it twice gives the same
    /// stored data and answer.
    enum class Repeat { Safe, Never };

    /// Runs `body` on a leased connection; turns every database failure into
    /// StorageUnavailable naming `what`.
    template <typename Body>
    auto Use(std::string_view what, Repeat repeat, Body&& body);

    std::string description_;
    PostgresConnectionPool pool_;
};

}  // namespace server
