/*
 * Chooses between database-backed and in-memory storage by testing whether the given store is the
 * SQLite one, and holds the table-reading loop that such storage can share. The objects built for
 * a SQLite store work on that store's own connection instead of opening another. For other stores,
 * the score and notification members are left as LocalServiceStorage sets them by default.
 */
#include "platform/sqlite/SqliteServiceStorage.h"

#include "platform/services/JsonLineLog.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqliteNotificationStorage.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/sqlite/SqliteScoreStorage.h"
#include "platform/sqlite/SqliteTextEntry.h"
#include "platform/memory/MemoryTextEntry.h"

namespace platform {

LocalServiceStorage SqliteServiceStorage(engine::PreferenceStore& store, const std::filesystem::path& analyticsPath) {
    LocalServiceStorage storage;
    storage.analytics = std::make_unique<JsonLineLog>(analyticsPath);
    // An in-memory store (tests, runs without --store) has no database: the session keeps them.
    if (auto* sqlite = dynamic_cast<SqlitePreferenceStore*>(&store)) {
        storage.scores = std::make_unique<SqliteScoreStorage>(sqlite->Database());
        storage.notifications = std::make_unique<SqliteNotificationStorage>(sqlite->Database());
    }
    return storage;
}

std::unique_ptr<TextEntry> ServiceTextEntry(engine::PreferenceStore& store, std::string name) {
    // The name is moved only when this branch returns, so it is still intact for the fallback
    // below.
    if (auto* sqlite = dynamic_cast<SqlitePreferenceStore*>(&store)) return std::make_unique<SqliteTextEntry>(sqlite->Database(), std::move(name));
    return std::make_unique<MemoryTextEntry>(std::move(name));
}

bool ReadTable(SqliteDatabase& database, std::string_view create, std::string_view select,
               const std::function<void(const SqliteStatement&)>& row) {
    if (!database.Exec(create)) return false;
    // SQLite compiles a statement against the existing schema, so the table has to be created
    // before this.
    SqliteStatement statement = database.Prepare(select);
    if (!statement) return false;
    for (;;) {
        const SqliteStatement::Step step = statement.Next();
        // Done is the one successful end. If a step fails after three rows, `row` has already run
        // three times and the result is false, so callers must discard what they collected.
        if (step != SqliteStatement::Step::Row) return step == SqliteStatement::Step::Done;
        row(statement);
    }
}

// Declared with the bundle; defined here because it is the SQLite back end's.
LocalServices::LocalServices(engine::PreferenceStore& store, engine::EventRecorder* recorder,
                             const std::filesystem::path& analyticsPath)
    : LocalServices(SqliteServiceStorage(store, analyticsPath), recorder) {}

}  // namespace platform
