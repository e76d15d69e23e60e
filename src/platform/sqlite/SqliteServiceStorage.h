// The local services' storage on the desktop and in headless runs: the
// leaderboard's scores and the pending reminders in tables of the
// preference store's SQLite database (when it has one: otherwise they last
// for the session), analytics in a JSON-lines file.
#pragma once

#include "platform/services/LocalServices.h"
#include "platform/services/TextEntry.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace platform {

class SqliteDatabase;
class SqliteStatement;

/// `store` must outlive what is returned; an empty `analyticsPath` keeps no analytics file.
[[nodiscard]] LocalServiceStorage SqliteServiceStorage(engine::PreferenceStore& store,
                                                       const std::filesystem::path& analyticsPath);

/// A named text beside `store`'s values, in its database (SqliteTextEntry);
/// in memory for the session when the store has no database. `store` must outlive it.
[[nodiscard]] std::unique_ptr<TextEntry> ServiceTextEntry(engine::PreferenceStore& store, std::string name);

/// Runs `create` (a CREATE TABLE IF NOT EXISTS), then calls `row` for each
/// row of `select`; false when either fails (the database's LastError() says why).
[[nodiscard]] bool ReadTable(SqliteDatabase& database, std::string_view create, std::string_view select,
                             const std::function<void(const SqliteStatement&)>& row);

}  // namespace platform
