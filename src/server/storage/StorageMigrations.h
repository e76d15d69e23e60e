// The server's schema, one home for both back ends: numbered steps, each
// applied once, in order, in its own transaction. A shipped step is never
// edited, only followed by a new one. The text is shared; the one thing the
// two dialects spell differently, an auto-numbered key, is a marker in the
// text that each back end replaces with its own spelling.
#pragma once

#include <span>
#include <string>

namespace server {

enum class SqlDialect { Sqlite, Postgresql };

struct StorageMigration {
    int version;
    const char* name;
    const char* sql;  ///< statements separated by ';', with {serial key} for an auto-numbered key
};

/// Every step, oldest first; the last one's version is kStorageSchemaVersion.
[[nodiscard]] std::span<const StorageMigration> StorageMigrations();

/// The step's statements in `dialect`.
[[nodiscard]] std::string MigrationSql(const StorageMigration& migration, SqlDialect dialect);

/// The table that records the steps applied (version, name, applied_at_ms).
[[nodiscard]] const char* MigrationsTableSql();

}  // namespace server
