// The storage contract on SQLite, and what only a file can do wrong.
#include "server/StorageContract.h"
#include "server/storage/SqliteStorage.h"

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/support/TempDir.h"

#include <fstream>

namespace server_test {
namespace {

class SqliteBackend final : public StorageBackend {
public:
    // Each call moves on to a new file, board-1.db and then board-2.db, so the next Open starts
    // empty. Opening again without this call returns to the same file and its data.
    void Fresh() override { path_ = dir_ / ("board-" + std::to_string(++count_) + ".db"); }
    std::unique_ptr<server::Storage> Open() override { return std::make_unique<server::SqliteStorage>(path_); }

private:
    testing_support::TempDir dir_;
    std::filesystem::path path_;
    int count_ = 0;
};

// The factory runs once per test, so each contract test gets a backend with its own folder and a
// count starting at zero.
INSTANTIATE_TEST_SUITE_P(Sqlite, StorageContractTest,
                         ::testing::Values(BackendFactory{"Sqlite", [] { return std::make_unique<SqliteBackend>(); }}),
                         BackendName);

TEST(SqliteStorage, AFileThatIsNotADatabaseIsNamedInTheError) {
    testing_support::TempDir dir;
    const auto path = dir / "scores.db";
    std::ofstream(path) << "these are not the pages of a database, just a long enough line of text to look like one";
    // The try covers the constructor and Migrate, because SQLite may open a file without reading
    // it and notice the bad header at the first access.
    try {
        server::SqliteStorage storage(path);
        storage.Migrate();
        FAIL() << "a text file was taken for a database";
    } catch (const server::StorageUnavailable& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

TEST(SqliteStorage, AMissingFolderIsNamedInTheError) {
    testing_support::TempDir dir;
    const auto path = dir / "no-such-folder" / "scores.db";
    // Here the constructor alone has to throw. SQLite can create a missing file, but not the
    // folder around it.
    try {
        server::SqliteStorage storage(path);
        FAIL() << "opened a file in a folder that does not exist";
    } catch (const server::StorageUnavailable& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

TEST(SqliteStorage, ASchemaNewerThanTheServerIsRefused) {
    testing_support::TempDir dir;
    const auto path = dir / "scores.db";
    server::SqliteStorage(path).Migrate();
    {
        // The block closes this direct connection before the storage opens the file again.
        platform::SqliteError error;
        auto db = platform::SqliteDatabase::Open(path, error);
        ASSERT_TRUE(db) << error.message;
        ASSERT_TRUE(db->Exec("INSERT INTO schema_migrations (version, name, applied_at_ms) VALUES (99, 'future', 0)"));
    }
    server::SqliteStorage storage(path);
    // Reading the version still works on a newer schema and reports the row just inserted; it is
    // Migrate that must refuse.
    EXPECT_EQ(storage.SchemaVersion(), 99);
    EXPECT_THROW(storage.Migrate(), server::StorageUnavailable);
}

TEST(SqliteStorage, TheFileIsInWalMode) {
    testing_support::TempDir dir;
    const auto path = dir / "scores.db";
    server::SqliteStorage(path).Migrate();
    // SQLite keeps WAL mode in the database file itself, so a separate connection can read it
    // after the storage has closed.
    platform::SqliteError error;
    auto db = platform::SqliteDatabase::Open(path, error);
    ASSERT_TRUE(db);
    auto mode = db->Prepare("PRAGMA journal_mode");
    ASSERT_EQ(mode.Next(), platform::SqliteStatement::Step::Row);
    EXPECT_EQ(mode.ColumnText(0), "wal");
}

}  // namespace
}  // namespace server_test
