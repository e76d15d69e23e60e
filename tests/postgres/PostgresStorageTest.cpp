// The storage contract on a real PostgreSQL, and what only a shared database
// server can do: go away under its clients, and serve several server
// processes at once.
#include "OnTestPostgres.h"
#include "server/StorageContract.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"
#include "server/storage/StorageMigrations.h"

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/support/TempDir.h"

#include <pqxx/pqxx>

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace server_test {
namespace {

using testing_support::OnTestPostgres;
using testing_support::TheTestPostgres;

// The warm-up in the restart test starts this many readers at once, so it has to stay equal to the
// pool size given to the storage there.
constexpr int kPoolSize = 4;

class PostgresBackend final : public StorageBackend {
public:
    std::string Unavailable() override { return TheTestPostgres().skipReason; }
    // Creates a new, empty database on the shared server and keeps only its connection string, so
    // Open works on whichever database the last Fresh made. A server left stopped is restarted
    // first. Failures are thrown because there is no return value to carry them.
    void Fresh() override {
        const auto& shared = TheTestPostgres();
        if (!shared.server) throw std::runtime_error(shared.error);
        std::string error;
        if (!shared.server->Running() && !shared.server->Restart(error)) throw std::runtime_error(error);
        const std::string name = shared.server->CreateDatabase(error);
        if (name.empty()) throw std::runtime_error(error);
        connection_ = shared.server->ConnectionString(name);
    }
    // Each call builds a separate storage with its own pool on the same database, so opening again
    // finds what an earlier storage wrote. Nothing is migrated here.
    std::unique_ptr<server::Storage> Open() override {
        return std::make_unique<server::PostgresStorage>(connection_, kPoolSize);
    }

private:
    std::string connection_;
};

INSTANTIATE_TEST_SUITE_P(Postgresql, StorageContractTest,
                         ::testing::Values(BackendFactory{"Postgresql",
                                                          [] { return std::make_unique<PostgresBackend>(); }}),
                         BackendName);

// table -> its columns in order, each "name type [not null]", and its indexes.
using Schema = std::map<std::string, std::vector<std::string>>;

// Column types by what they hold: SQLite's integers are 64-bit whatever
// their name, PostgreSQL's INTEGER is 32-bit.
std::string CommonType(std::string type, server::SqlDialect dialect) {
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    // SQLite's "INTEGER" and PostgreSQL's "bigint" both become "int64" and compare equal. A
    // PostgreSQL "integer" becomes "int32", so a column that is narrower there shows up as a
    // difference.
    if (type == "bigint" || (dialect == server::SqlDialect::Sqlite && type == "integer")) return "int64";
    if (type == "integer") return "int32";
    return type;
}

// Builds the schema from SQLite's own catalogue. For each table the columns come first in declared
// order, then the indexes by name; PostgresSchema has to use the same order, because the lists are
// compared element by element.
Schema SqliteSchema(const std::filesystem::path& path) {
    platform::SqliteError error;
    auto db = platform::SqliteDatabase::Open(path, error);
    EXPECT_TRUE(db) << error.message;
    Schema schema;
    // EXPECT_TRUE records a failure but does not leave the function, so the null database has to
    // be turned away here.
    if (!db) return schema;
    auto tables = db->Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    while (tables.Next() == platform::SqliteStatement::Step::Row) {
        const std::string table(tables.ColumnText(0));
        auto columns = db->Prepare("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?1) ORDER BY cid");
        columns.BindText(1, table);
        while (columns.Next() == platform::SqliteStatement::Step::Row) {
            // The row id (INTEGER PRIMARY KEY) is never null; any other column only when declared so.
            const bool rowId = columns.ColumnInt64(3) != 0 && columns.ColumnText(1) == "INTEGER";
            // SQLite reports notnull 0 for "id INTEGER PRIMARY KEY", while PostgreSQL reports its
            // primary key columns as not nullable; this makes both read "id int64 not null". A
            // TEXT primary key without NOT NULL can hold null in SQLite, so it stays unmarked and
            // would differ.
            const bool notNull = columns.ColumnInt64(2) != 0 || rowId;
            schema[table].push_back(std::string(columns.ColumnText(0)) + " " +
                                    CommonType(std::string(columns.ColumnText(1)), server::SqlDialect::Sqlite) + (notNull ? " not null" : ""));
        }
        // Indexes that SQLite creates itself for UNIQUE and PRIMARY KEY have no SQL text, so the
        // null check leaves them out, matching the constraint filter in PostgresSchema.
        auto indexes = db->Prepare(
            "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL ORDER BY name");
        indexes.BindText(1, table);
        while (indexes.Next() == platform::SqliteStatement::Step::Row) {
            // Only the name is recorded: two indexes of the same name on different columns would
            // compare equal.
            schema[table].push_back("index " + std::string(indexes.ColumnText(0)));
        }
    }
    return schema;
}

// The PostgreSQL counterpart of SqliteSchema, giving the same strings in the same order. The
// information schema spells types out, such as "bigint", and CommonType maps them to the shared
// names.
Schema PostgresSchema(const std::string& connection) {
    pqxx::connection c(connection);
    pqxx::read_transaction work(c);
    Schema schema;
    for (const auto& row : work.exec("SELECT table_name, column_name, data_type, is_nullable FROM "
                                     "information_schema.columns WHERE table_schema = 'public' "
                                     "ORDER BY table_name, ordinal_position")) {
        schema[row[0].as<std::string>()].push_back(row[1].as<std::string>() + " " +
                                                   CommonType(row[2].as<std::string>(), server::SqlDialect::Postgresql) +
                                                   (row[3].as<std::string>() == "NO" ? " not null" : ""));
    }
    // Only the indexes the schema names: not those behind keys and unique constraints.
    for (const auto& row : work.exec("SELECT i.tablename, i.indexname FROM pg_indexes i WHERE i.schemaname = 'public' "
                                     "AND NOT EXISTS (SELECT 1 FROM pg_constraint c WHERE c.conname = i.indexname) "
                                     "ORDER BY i.tablename, i.indexname")) {
        // Runs after all columns are in, so index entries follow the columns of their table as
        // they do for SQLite.
        schema[row[0].as<std::string>()].push_back("index " + row[1].as<std::string>());
    }
    return schema;
}

class PostgresStorageTest : public OnTestPostgres {};

TEST_F(PostgresStorageTest, TheSchemaIsTheSameTablesColumnsAndIndexesAsSqlites) {
    testing_support::TempDir dir;
    // The temporary storage is destroyed at the end of the statement, so its database is closed
    // before SqliteSchema opens the file.
    server::SqliteStorage(dir / "scores.db").Migrate();
    const std::string connection = FreshDatabase();
    server::PostgresStorage(connection, 1).Migrate();
    const Schema sqlite = SqliteSchema(dir / "scores.db");
    const Schema postgres = PostgresSchema(connection);
    // Two empty maps would compare equal, so this makes sure that tables were really read.
    EXPECT_GE(sqlite.size(), 6u);
    EXPECT_EQ(postgres, sqlite);
}

// Threads take the place of processes: each has its own storage and connection, so they meet only
// in the database, and the migration has to be serialised there.
TEST_F(PostgresStorageTest, ServerProcessesStartingTogetherMigrateOnce) {
    const std::string connection = FreshDatabase();
    constexpr int kProcesses = 6;
    std::vector<std::thread> starts;
    std::atomic<int> failures = 0;
    for (int i = 0; i < kProcesses; ++i) {
        starts.emplace_back([&] {
            try {
                // An exception that left the thread function would end the whole test program, so
                // it is caught and counted here.
                server::PostgresStorage(connection, 1).Migrate();
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                ++failures;
            }
        });
    }
    for (auto& start : starts) start.join();
    EXPECT_EQ(failures, 0);
    pqxx::connection c(connection);
    pqxx::read_transaction work(c);
    // The table must hold as many rows as the schema version number. A step recorded twice would
    // raise the count, unless its insert failed and was already counted above.
    EXPECT_EQ(work.exec1("SELECT COUNT(*) FROM schema_migrations")[0].as<int>(), server::kStorageSchemaVersion);
    EXPECT_EQ(server::PostgresStorage(connection, 1).SchemaVersion(), server::kStorageSchemaVersion);
}

TEST_F(PostgresStorageTest, TheRateLimitCountsEveryAttemptOnceAcrossProcesses) {
    const std::string connection = FreshDatabase();
    server::PostgresStorage first(connection, kPoolSize);
    first.Migrate();
    // Needs no Migrate of its own, since it opens the database the first storage has just
    // migrated.
    server::PostgresStorage second(connection, kPoolSize);
    constexpr int kThreads = 8;
    constexpr int kEach = 10;
    std::mutex mutex;
    std::vector<std::int64_t> counts;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            server::Storage& storage = t % 2 ? second : first;
            for (int i = 0; i < kEach; ++i) {
                // The arguments are the same in every call, so all 80 attempts from both storages
                // fall into one count.
                const std::int64_t count = storage.NoteAttempt("flooder", 1'000'000, 60'000);
                // Taken only after the call has returned, so the attempts themselves overlap and
                // only the vector is guarded.
                std::lock_guard lock(mutex);
                counts.push_back(count);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Threads finish in no fixed order. Once sorted, the counts must be exactly 1 to 80; a lost
    // update would show as a repeated number and a missing one.
    std::sort(counts.begin(), counts.end());
    std::vector<std::int64_t> expected(kThreads * kEach);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(counts, expected) << "each attempt sees all the attempts before it, none twice";
}

TEST_F(PostgresStorageTest, TheConnectionStringsPasswordNeverReachesAMessage) {
    const std::string secret = "s3cr3t-never-shown";
    const std::string port = std::to_string(Server().Port());
    // The strings cover an unknown database, an unknown user, text that cannot be parsed and the
    // URI form. In the third, the last word has no equals sign, and libpq's own parse error quotes
    // such a word, password included.
    const std::vector<std::string> strings = {
        "host=127.0.0.1 port=" + port + " user=brellow password=" + secret + " dbname=no_such_database",
        "host=127.0.0.1 port=" + port + " user=nobody_here password=" + secret + " dbname=postgres",
        "host=127.0.0.1 port=" + port + " password=" + secret + " " + secret + "-broken",
        "postgresql://brellow:" + secret + "@127.0.0.1:" + port + "/no_such_database",
    };
    for (const std::string& connection : strings) {
        try {
            server::PostgresStorage storage(connection, 1);
            ADD_FAILURE() << "connected with a bad connection string";
        } catch (const server::StorageUnavailable& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find(secret), std::string::npos) << message;
            // A string that cannot be parsed yields no host or port, so only the others must name
            // the server they tried.
            if (connection.find("broken") == std::string::npos) {
                EXPECT_NE(message.find("127.0.0.1:" + port), std::string::npos) << message;
            }
        }
    }
}

TEST_F(PostgresStorageTest, TextWithANulByteIsRefusedNeverCut) {
    server::PostgresStorage storage(FreshDatabase(), 1);
    storage.Migrate();
    // The explicit length of 5 keeps the NUL and the "cd" after it; built from the literal alone,
    // the string would end at "ab".
    const server::StoredPlayer player{std::string("ab\0cd", 5), "Driver", "salt", "hash", 1};
    EXPECT_THROW((void)storage.CreatePlayer(player), server::StorageUnavailable);
    // Had the text been passed on as a C string, the player would now exist under the shortened
    // name.
    EXPECT_FALSE(storage.FindPlayer("ab"));
}

TEST_F(PostgresStorageTest, ARestartedDatabaseIsReconnectedWithoutTheServerRestarting) {
    server::PostgresStorage storage(FreshDatabase(), kPoolSize);
    storage.Migrate();
    ASSERT_TRUE(storage.CreatePlayer({"alpha", "Driver alph", "salt", "hash", 1}));
    const auto warmPool = [&] {
        // Every connection of the pool open and idle, as on a busy server.
        std::vector<std::thread> readers;
        for (int i = 0; i < kPoolSize; ++i) readers.emplace_back([&] { (void)storage.Top(10); });
        for (auto& reader : readers) reader.join();
    };
    // Counts on through both passes, giving runs r1 to r4 with scores 10, 20, 30 and 40.
    int run = 0;
    for (const bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fast stop" : "immediate stop");
        std::string error;
        // Down and up again between two calls: the pool's connections died
        // with the server, and the first call after the restart gets a fresh one.
        warmPool();
        // A fast stop disconnects clients and shuts down in order; an immediate stop quits at once
        // and leaves recovery to the next start.
        ASSERT_TRUE(Server().Stop(fast, error)) << error;
        ASSERT_TRUE(Server().Restart(error)) << error;
        EXPECT_NO_THROW(storage.Ping());
        // Braced initialisers are evaluated left to right, so 10 * run already sees the
        // incremented value: r1 goes with 10.
        EXPECT_EQ(storage.RecordRun({"alpha", "r" + std::to_string(++run), 10 * run, "d", 5, "replay"}).outcome,
                  server::RunOutcome::Recorded);

        // Down while called: each call says so, and all works again once it is back.
        warmPool();
        ASSERT_TRUE(Server().Stop(fast, error)) << error;
        EXPECT_THROW((void)storage.Top(10), server::StorageUnavailable);
        EXPECT_THROW(storage.AppendEvents("alpha", {{"{}"}}, 1), server::StorageUnavailable);
        EXPECT_THROW(storage.Ping(), server::StorageUnavailable);
        ASSERT_TRUE(Server().Restart(error)) << error;
        EXPECT_EQ(storage.RecordRun({"alpha", "r" + std::to_string(++run), 10 * run, "d", 5, "replay"}).outcome,
                  server::RunOutcome::Recorded);
        EXPECT_NO_THROW(storage.AppendEvents("alpha", {{"{}"}}, 1));
    }
    // The best of the four runs, so the last one after the second outage was kept.
    EXPECT_EQ(storage.BestScore("alpha"), 40);
    // One append succeeded in each pass; the two refused while the server was down left nothing
    // behind.
    EXPECT_EQ(storage.EventCount(), 2);
}

}  // namespace
}  // namespace server_test
