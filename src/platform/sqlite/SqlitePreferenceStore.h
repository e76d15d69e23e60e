// Preference store in the SQLite table prefs(key, kind, value).
//
// Every entry is cached in memory when the store opens, so reads never touch
// SQL. Each commit (a write outside a batch, or a whole batch) is one
// IMMEDIATE transaction holding every key not yet stored; with the WAL
// journal a process killed at any instant leaves each commit wholly there or
// not at all, and a commit that fails (a full disk) is rolled back and its
// keys go with the next one.
#pragma once

#include "platform/memory/CachedPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class SqlitePreferenceStore final : public CachedPreferenceStore {
public:
    using EntryList = std::vector<std::pair<std::string, PreferenceValue>>;

    /// Why Load gave no store.
    struct LoadFailure {
        /// True when the file is not a readable preference store (corrupt,
        /// failed integrity check, foreign prefs table); false when it may be
        /// fine but cannot be used now (busy, I/O error).
        bool notOurStore = false;
        std::string problem;
        /// The entries still readable in a damaged file (a broken index
        /// leaves the rows intact), for the store that replaces it.
        EntryList salvaged;
    };

    /// Reads every entry, then checks the whole database (rows against
    /// their index too), creating the prefs table when absent. Rows that do
    /// not decode are reported, skipped and left in the file. `path` only
    /// names the file in messages.
    [[nodiscard]] static std::unique_ptr<SqlitePreferenceStore> Load(SqliteDatabase db, const std::filesystem::path& path,
                                                                     LoadFailure& failure);

    /// Every entry of a file opened read-only (a location the game cannot
    /// write), for a session that plays from them; none when the file holds
    /// no prefs table; nothing when it is not our store or cannot be read.
    [[nodiscard]] static std::optional<EntryList> ReadOnly(SqliteDatabase& db, const std::filesystem::path& path,
                                                         LoadFailure& failure);

    ~SqlitePreferenceStore() override;

    /// Entries read from a damaged file, written into this one at once.
    void Restore(EntryList entries);

    /// The connection, for other tables kept in the same file.
    [[nodiscard]] SqliteDatabase& Database() { return db_; }

private:
    SqlitePreferenceStore(SqliteDatabase db, std::filesystem::path path);

    /// Every row of the prefs table that decodes (the others are logged).
    [[nodiscard]] static std::optional<EntryList> ReadRows(SqliteDatabase& db, const std::filesystem::path& path,
                                                         LoadFailure& failure);

    [[nodiscard]] bool PrepareStatements();
    /// Commits `changes`; a file found damaged is rebuilt (see Rebuild).
    [[nodiscard]] bool Commit(const std::vector<Change>& changes) override;
    /// One transaction of `changes`; false (left to roll back) with what failed in `doing`.
    [[nodiscard]] bool WriteAll(const std::vector<Change>& changes, std::string& doing);
    /// The file went bad while the game runs: moved aside as at opening, and
    /// a new one written from every value the game holds, with what the
    /// file's other tables still hold. False when that cannot be done.
    [[nodiscard]] bool Rebuild(std::string_view damage);
    void CopyOtherTables(const std::filesystem::path& aside);
    /// Checkpoints the WAL into the main file.
    void Persist() override;
    [[nodiscard]] bool Store(const Change& change);
    /// Logs a failed commit once; repeats stay quiet until one succeeds.
    void ReportFailure(std::string_view what, std::string_view why);

    SqliteDatabase db_;
    std::filesystem::path path_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    bool failing_ = false;
};

}  // namespace platform
