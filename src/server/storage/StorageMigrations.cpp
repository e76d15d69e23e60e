#include "server/storage/StorageMigrations.h"

#include "server/storage/Storage.h"

#include <array>
#include <string_view>

namespace server {
namespace {

// Integers are BIGINT: SQLite's are 64-bit whatever the name, PostgreSQL's
// INTEGER is 32-bit and milliseconds since 1970 do not fit. Keys say NOT
// NULL: SQLite lets a NULL into any key but an INTEGER PRIMARY KEY.
constexpr std::array kMigrations = {
    StorageMigration{1, "players, runs, board, events, attempts", R"sql(
CREATE TABLE players (
    id TEXT NOT NULL PRIMARY KEY,
    name TEXT NOT NULL,
    secret_salt TEXT NOT NULL,
    secret_hash TEXT NOT NULL,
    created_at_ms BIGINT NOT NULL
);
CREATE TABLE runs (
    seq {serial key},
    player_id TEXT NOT NULL REFERENCES players (id),
    run_id TEXT NOT NULL,
    score BIGINT NOT NULL,
    digest TEXT NOT NULL,
    accepted_at_ms BIGINT NOT NULL,
    rank_at_accept BIGINT NOT NULL,
    best_at_accept BIGINT NOT NULL,
    UNIQUE (player_id, run_id)
);
CREATE TABLE best_scores (
    player_id TEXT NOT NULL PRIMARY KEY REFERENCES players (id),
    score BIGINT NOT NULL,
    run_seq BIGINT NOT NULL
);
CREATE INDEX best_scores_board ON best_scores (score DESC, run_seq ASC);
CREATE TABLE events (
    seq {serial key},
    player_id TEXT NOT NULL REFERENCES players (id),
    received_at_ms BIGINT NOT NULL,
    line TEXT NOT NULL
);
CREATE INDEX events_player ON events (player_id, seq);
CREATE TABLE attempts (
    player_id TEXT NOT NULL,
    at_ms BIGINT NOT NULL
);
CREATE INDEX attempts_player ON attempts (player_id, at_ms);
)sql"},
    // A replay belongs to the player it was first accepted for. Runs kept
    // before this step have no entry: their digest covers the raw text.
    StorageMigration{2, "replay owners", R"sql(
CREATE TABLE replay_owners (
    replay_hash TEXT NOT NULL PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES players (id)
);
)sql"},
};
static_assert(kMigrations.back().version == kStorageSchemaVersion, "the last migration is the schema version");

constexpr std::string_view kSerialKey = "{serial key}";

}  // namespace

std::span<const StorageMigration> StorageMigrations() { return kMigrations; }

std::string MigrationSql(const StorageMigration& migration, SqlDialect dialect) {
    // SQLite's INTEGER PRIMARY KEY is the row id; AUTOINCREMENT never reuses
    // one, as PostgreSQL's identity never does.
    const std::string_view key = dialect == SqlDialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                                               : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    std::string sql = migration.sql;
    for (std::size_t at = sql.find(kSerialKey); at != std::string::npos; at = sql.find(kSerialKey, at + key.size())) {
        sql.replace(at, kSerialKey.size(), key);
    }
    return sql;
}

const char* MigrationsTableSql() {
    return "CREATE TABLE IF NOT EXISTS schema_migrations ("
           "version BIGINT NOT NULL PRIMARY KEY, name TEXT NOT NULL, applied_at_ms BIGINT NOT NULL)";
}

}  // namespace server
