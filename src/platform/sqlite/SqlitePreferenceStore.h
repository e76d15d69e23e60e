// Preference store in the SQLite table prefs(key, kind, value).
//
// Every entry is cached in memory when the store opens, so reads never touch
// SQL. A write outside a batch is one autocommitted statement; a batch is one
// IMMEDIATE transaction committed by the outermost EndBatch. With the WAL
// journal a process killed at any instant leaves every key with its old or
// its new value, and a batch wholly there or not at all.
#pragma once

#include "engine/PreferenceStore.h"
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class SqlitePreferenceStore final : public engine::PreferenceStore {
public:
    /// Why Load gave no store.
    struct LoadFailure {
        /// True when the file is not a readable preference store (corrupt,
        /// failed integrity check, foreign prefs table); false when it may be
        /// fine but cannot be used now (busy, I/O error).
        bool notOurStore = false;
        std::string problem;
    };

    /// Checks the database, creates the prefs table when absent and reads
    /// every entry. Rows that do not decode are reported, skipped and left in
    /// the file. `path` only names the file in messages.
    [[nodiscard]] static std::unique_ptr<SqlitePreferenceStore> Load(SqliteDatabase db, const std::filesystem::path& path,
                                                                     LoadFailure& failure);

    ~SqlitePreferenceStore() override;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const override {
        return cache_.GetInt(key, defaultValue);
    }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override {
        return cache_.GetFloat(key, defaultValue);
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
        return cache_.GetString(key, defaultValue);
    }
    [[nodiscard]] bool HasKey(std::string_view key) const override { return cache_.HasKey(key); }

    void SetInt(std::string_view key, int value) override { Write(key, value); }
    void SetFloat(std::string_view key, float value) override { Write(key, value); }
    void SetString(std::string_view key, std::string_view value) override { Write(key, std::string(value)); }
    void DeleteKey(std::string_view key) override;

    void BeginBatch() override;
    void EndBatch() override;

    /// Checkpoints the WAL into the main file.
    void Flush() override;

    /// The connection, for other tables kept in the same file.
    [[nodiscard]] SqliteDatabase& Database() { return db_; }

private:
    SqlitePreferenceStore(SqliteDatabase db, std::filesystem::path path);

    [[nodiscard]] bool PrepareStatements();
    void Write(std::string_view key, PreferenceValue value);
    /// Reports a failed write once; repeats stay quiet until a write succeeds.
    void ReportFailure(std::string_view what);

    SqliteDatabase db_;
    std::filesystem::path path_;
    SqliteStatement upsert_;
    SqliteStatement delete_;
    MemoryPreferenceStore cache_;
    int batchDepth_ = 0;
    bool inTransaction_ = false;
    bool failing_ = false;
};

}  // namespace platform
