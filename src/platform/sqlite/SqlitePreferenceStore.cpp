/*
 * Loads typed key and value pairs from the table prefs into a cache and writes changes back, one
 * transaction per save. Load checks the table's layout, reads the rows, checks the whole file, and
 * only then builds a store with its two prepared statements. Commit writes changes through those
 * statements; if SQLite reports the file itself as damaged, Rebuild moves it aside and writes the
 * whole cache into a new one. The failing_ flag is shared by all the failure paths, so a run of
 * failures is logged once.
 */
#include "platform/sqlite/SqlitePreferenceStore.h"

#include "engine/Log.h"
#include "platform/sqlite/StoreFileAside.h"

#include <cassert>
#include <limits>
#include <optional>
#include <type_traits>

namespace platform {
namespace {

using Step = SqliteStatement::Step;
using ColumnKind = SqliteStatement::ColumnKind;

// The kind column holds the index of the value's alternative in PreferenceValue.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;
// Store writes the variant's index straight into the file, so reordering the alternatives would
// make saved rows decode as the wrong type; these checks stop such a change from compiling.
static_assert(std::is_same_v<std::variant_alternative_t<kKindInt, PreferenceValue>, int>);
static_assert(std::is_same_v<std::variant_alternative_t<kKindFloat, PreferenceValue>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kKindString, PreferenceValue>, std::string>);

// Fills `failure` from the connection's last error and returns false.
bool Fail(const SqliteDatabase& db, std::string_view doing, SqlitePreferenceStore::LoadFailure& failure) {
    const SqliteError error = db.LastError();
    // Only damage counts here, because OpenPreferenceStore moves such a file aside; a busy or
    // unwritable file must stay where it is.
    failure.notOurStore = error.FileIsDamaged();
    failure.problem = std::string(doing) + ": " + error.message;
    return false;
}

// The full check, not quick_check: a damaged index passes the quick one
// and then fails every later write as "database disk image is malformed".
bool IntegrityCheck(SqliteDatabase& db, SqlitePreferenceStore::LoadFailure& failure) {
    // The argument ends the check at the first problem, and a sound file answers with the single
    // row "ok", so one step is enough.
    SqliteStatement check = db.Prepare("PRAGMA integrity_check(1)");
    if (!check || check.Next() != Step::Row) return Fail(db, "integrity check", failure);
    if (check.ColumnText(0) != "ok") {
        failure.notOurStore = true;
        failure.problem = "integrity check failed: " + std::string(check.ColumnText(0));
        return false;
    }
    return true;
}

// Whether the prefs table is there (`present`) and ours: false with
// `failure` filled when it is another table or cannot be read.
bool TableIsOurs(SqliteDatabase& db, bool& present, SqlitePreferenceStore::LoadFailure& failure) {
    // A missing table gives no rows rather than an error, which is how absence is told from a
    // failed read.
    SqliteStatement columns = db.Prepare("SELECT name, pk FROM pragma_table_info('prefs')");
    if (!columns) return Fail(db, "reading the table layout", failure);
    std::string found;
    bool keyIsPrimary = false;
    Step step;
    while ((step = columns.Next()) == Step::Row) {
        if (!found.empty()) found += ", ";
        found += columns.ColumnText(0);
        // pk is the column's place in the primary key, counted from 1, and 0 for a column outside
        // it.
        if (columns.ColumnText(0) == "key") keyIsPrimary = columns.ColumnInt64(1) == 1;
    }
    if (step == Step::Error) return Fail(db, "reading the table layout", failure);
    present = !found.empty();
    // Names and their order must match exactly, while declared types are not compared: a table
    // with only key and value is refused.
    if (present && (found != "key, kind, value" || !keyIsPrimary)) {
        failure.notOurStore = true;
        failure.problem = "table prefs has columns (" + found + "), expected (key, kind, value) keyed by key";
        return false;
    }
    return true;
}

// The prefs table must be ours; when absent it is created, since other
// tables (the leaderboard's) may share the file.
bool EnsureTable(SqliteDatabase& db, SqlitePreferenceStore::LoadFailure& failure) {
    bool present = false;
    if (!TableIsOurs(db, present, failure)) return false;
    if (present || db.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value NOT NULL)")) {
        return true;
    }
    return Fail(db, "creating table prefs", failure);
}

// Decodes one row; the reason it cannot in `problem`.
std::optional<PreferenceValue> Decode(const SqliteStatement& row, std::string& problem) {
    const std::int64_t kind = row.ColumnInt64(1);
    // Asked before the value is read, since SQLite leaves the type undefined once a column has
    // been converted.
    const ColumnKind stored = row.Kind(2);
    switch (kind) {
        case kKindInt: {
            const std::int64_t value = row.ColumnInt64(2);
            if (stored != ColumnKind::Integer) break;
            // SQLite integers have 64 bits: 3000000000 is refused here rather than wrapped into a
            // negative int.
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                problem = "integer " + std::to_string(value) + " is out of range";
                return std::nullopt;
            }
            return static_cast<int>(value);
        }
        case kKindFloat:
            // A hand edit may well write 2 for 2.0.
            if (stored != ColumnKind::Real && stored != ColumnKind::Integer) break;
            return static_cast<float>(row.ColumnDouble(2));
        case kKindString:
            if (stored != ColumnKind::Text) break;
            return std::string(row.ColumnText(2));
        default:
            problem = "unknown kind " + std::to_string(kind);
            return std::nullopt;
    }
    problem = "kind " + std::to_string(kind) + " does not match the stored value";
    return std::nullopt;
}

}  // namespace

std::optional<SqlitePreferenceStore::EntryList> SqlitePreferenceStore::ReadRows(SqliteDatabase& db,
                                                                              const std::filesystem::path& path,
                                                                              LoadFailure& failure) {
    EntryList entries;
    SqliteStatement rows = db.Prepare("SELECT key, kind, value FROM prefs");
    if (!rows) {
        Fail(db, "reading table prefs", failure);
        return std::nullopt;
    }
    Step step;
    while ((step = rows.Next()) == Step::Row) {
        // This view lasts only until the next step, hence the copy made for the entry.
        const std::string_view key = rows.ColumnText(0);
        std::string problem;
        if (std::optional<PreferenceValue> value = Decode(rows, problem)) {
            entries.emplace_back(std::string(key), std::move(*value));
        } else {
            engine::Log::Warning("preference store " + path.string() + ": entry \"" + std::string(key) +
                                 "\" skipped: " + problem + " (left in the file)");
        }
    }
    // An error midway discards the rows read so far, so a partial list is never passed off as the
    // whole table.
    if (step == Step::Error) {
        Fail(db, "reading table prefs", failure);
        return std::nullopt;
    }
    return entries;
}

// Never creates the table, as the file may be unwritable; a file without one counts as an empty
// store, not as a failure.
std::optional<SqlitePreferenceStore::EntryList> SqlitePreferenceStore::ReadOnly(SqliteDatabase& db,
                                                                             const std::filesystem::path& path,
                                                                             LoadFailure& failure) {
    bool present = false;
    if (!TableIsOurs(db, present, failure)) return std::nullopt;
    if (!present) return EntryList{};
    return ReadRows(db, path, failure);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Load(SqliteDatabase db, const std::filesystem::path& path,
                                                                   LoadFailure& failure) {
    if (!EnsureTable(db, failure)) return nullptr;
    std::optional<EntryList> entries = ReadRows(db, path, failure);
    if (!entries) return nullptr;
    // The rows are read before this check so that a damaged file that still yields them can hand
    // them over as salvage for a new store.
    if (!IntegrityCheck(db, failure)) {
        failure.salvaged = std::move(*entries);
        return nullptr;
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(std::move(db), path));
    // The file already holds these, so they are not marked unsaved, unlike the entries in Restore.
    for (auto& [key, value] : *entries) store->Loaded(key, std::move(value));
    if (!store->PrepareStatements()) {
        Fail(store->db_, "preparing statements", failure);
        return nullptr;
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(SqliteDatabase db, std::filesystem::path path)
    : db_(std::move(db)), path_(std::move(path)) {}

// The last save belongs in this destructor, because the connection and statements are gone before
// a base class's destructor runs.
SqlitePreferenceStore::~SqlitePreferenceStore() {
    assert(batchDepth() == 0 && "store destroyed inside a batch");
    // Keep what an unbalanced batch or a failed commit left rather than lose it.
    SaveUnsaved();
}

// The file does not hold these entries yet, so each is marked unsaved after it enters the cache.
// The batch stays open over the whole loop.
void SqlitePreferenceStore::Restore(EntryList entries) {
    engine::PreferenceBatch batch(*this);
    for (auto& [key, value] : entries) {
        Loaded(key, std::move(value));
        MarkUnsaved(key);
    }
}

// Statements belong to one connection, so Rebuild calls this again after opening a new one.
bool SqlitePreferenceStore::PrepareStatements() {
    upsert_ = db_.Prepare(
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    delete_ = db_.Prepare("DELETE FROM prefs WHERE key = ?1");
    return upsert_ && delete_;
}

bool SqlitePreferenceStore::Store(const Change& change) {
    // A change without a value is a deletion. The key is parameter 1 in both statements, so it can
    // be bound before the two cases part.
    SqliteStatement& statement = change.value ? upsert_ : delete_;
    statement.BindText(1, change.key);
    if (change.value) {
        upsert_.BindInt64(2, static_cast<std::int64_t>(change.value->index()));
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The value column has no declared type, so SQLite keeps the type bound here,
                // which Decode later compares with kind. The string "12" is stored as text with
                // kind 2 and does not turn into an integer.
                if constexpr (std::is_same_v<T, int>) upsert_.BindInt64(3, v);
                else if constexpr (std::is_same_v<T, float>) upsert_.BindDouble(3, v);
                else upsert_.BindText(3, v);
            },
            *change.value);
    }
    const bool stored = statement.Next() == Step::Done;
    // Needed after a failure too, so that the statement can be bound and run again for another
    // change.
    statement.Reset();
    return stored;
}

// Stops at the first failure and leaves the transaction for the caller to roll back. By then
// `doing` names the step that failed, for the caller's log line.
bool SqlitePreferenceStore::WriteAll(const std::vector<Change>& changes, std::string& doing) {
    doing = "starting a save";
    if (!db_.Begin()) return false;
    for (const Change& change : changes) {
        if (!Store(change)) {
            doing = "saving \"" + std::string(change.key) + "\"";
            return false;
        }
    }
    doing = "committing a save";
    return db_.Commit();
}

bool SqlitePreferenceStore::Commit(const std::vector<Change>& changes) {
    std::string doing;
    if (WriteAll(changes, doing)) {
        failing_ = false;
        return true;
    }
    // Copied before the rollback, which would replace the connection's last error with its own
    // result.
    const SqliteError error = db_.LastError();
    // SQLite may have rolled back already (a full disk): either way none of it stays.
    db_.Rollback();
    // Rebuild writes every cached value rather than just these changes. When it fails it has
    // already set failing_, so the report below stays silent.
    if (error.FileIsDamaged() && Rebuild(error.message)) return true;
    ReportFailure(doing, error.message);
    return false;
}

// Returns true only once the new file holds all cached values, which lets Commit count the failed
// save as done.
bool SqlitePreferenceStore::Rebuild(std::string_view damage) {
    // Both statements must be finalized before Close; one left alive would keep the old connection
    // open while its file is moved.
    upsert_ = {};
    delete_ = {};
    db_.Close();
    const std::filesystem::path aside = AsideName(path_);
    std::string problem;
    const bool moved = MoveAside(path_, aside, problem);
    // Not moved: the damaged file stays in use, failing as before.
    SqliteError error;
    std::optional<SqliteDatabase> db = SqliteDatabase::Open(path_, error);
    if (db) db_ = std::move(*db);
    LoadFailure failure;
    const bool ready = db && EnsureTable(db_, failure) && PrepareStatements();
    if (!moved || !ready) {
        // Takes the first reason known: the move, then the opening, then the table, and last the
        // connection's own error when preparing the statements failed.
        if (problem.empty()) problem = !db ? error.message : failure.problem.empty() ? db_.LastError().message : failure.problem;
        if (!failing_) {
            engine::Log::Error("preference store " + path_.string() + " is damaged (" + std::string(damage) +
                               ") and could not be rebuilt (" + problem +
                               "); progress is kept in memory and saved with the next save that succeeds");
        }
        failing_ = true;
        return false;
    }
    CopyOtherTables(aside);

    std::vector<Change> everything;
    // Each change points at a value inside the cache, so the cache must not be altered until
    // WriteAll is done. The new table is empty, so no deletions are needed.
    ForEachCached([&everything](std::string_view key, const PreferenceValue& value) { everything.push_back({key, &value}); });
    std::string doing;
    if (!WriteAll(everything, doing)) {
        const SqliteError failed = db_.LastError();
        db_.Rollback();
        ReportFailure(doing, failed.message);
        return false;
    }
    failing_ = false;
    engine::Log::Error("preference store " + path_.string() + " was damaged while the game ran (" + std::string(damage) +
                       "); moved it to " + aside.string() + " and wrote the " + std::to_string(everything.size()) +
                       " values the game holds into a new one");
    return true;
}

void SqlitePreferenceStore::CopyOtherTables(const std::filesystem::path& aside) {
    // What the other tables of the file (the leaderboard's, the reminders')
    // still hold; a table too damaged to read starts empty, as at opening.
    SqliteStatement attach = db_.Prepare("ATTACH DATABASE ?1 AS damaged");
    if (!attach) return;
    attach.BindText(1, aside.string());
    if (attach.Next() != Step::Done) return;
    attach = {};
    // prefs is left out because its values come from memory, and SQLite makes its own sqlite_
    // tables itself.
    SqliteStatement tables = db_.Prepare(
        "SELECT name, sql FROM damaged.sqlite_schema WHERE type = 'table' AND name <> 'prefs' AND name NOT LIKE 'sqlite_%'");
    std::vector<std::pair<std::string, std::string>> found;
    while (tables && tables.Next() == Step::Row) found.emplace_back(tables.ColumnText(0), tables.ColumnText(1));
    // The list is complete before any table is created, and the statement is released because
    // DETACH fails while a read of the attached file is open.
    tables = {};
    for (const auto& [name, sql] : found) {
        // The name comes from the file: quoted as an identifier, never as SQL.
        std::string quoted = "\"";
        // A quote inside the name is doubled: a"b becomes "a""b".
        for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += '"';
        // The stored CREATE text names no database, so the table is made in the new file; if that
        // fails, its rows are not copied.
        if (db_.Exec(sql)) (void)db_.Exec("INSERT INTO main." + quoted + " SELECT * FROM damaged." + quoted);
    }
    (void)db_.Exec("DETACH DATABASE damaged");
}

// Saves are committed to the write-ahead journal first. A passive checkpoint copies them into the
// main file as far as it can without waiting for other connections.
void SqlitePreferenceStore::Persist() {
    if (!db_.Exec("PRAGMA wal_checkpoint(PASSIVE)")) ReportFailure("flushing", db_.LastError().message);
}

void SqlitePreferenceStore::ReportFailure(std::string_view what, std::string_view why) {
    // Three failed saves in a row log one line. Only a successful Commit or Rebuild clears the
    // flag, so a failed flush also mutes later reports until then.
    if (failing_) return;
    failing_ = true;
    engine::Log::Error("preference store " + path_.string() + ": " + std::string(what) + " failed: " + std::string(why) +
                       "; progress is kept in memory and saved with the next save that succeeds");
}

}  // namespace platform
