// A small RAII wrapper around one SQLite connection, shared by everything
// that keeps tables in the game's database file (preferences, and the
// leaderboard and notification stand-ins). No exceptions: every call
// reports failure through its result and LastError().
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// A failed SQLite call: its primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...) and text.
struct SqliteError {
    int code = 0;
    std::string message;

    /// True when the file is not a database or is corrupt, as opposed to
    /// busy, unwritable or failing to read.
    [[nodiscard]] bool FileIsDamaged() const;
};

/// A prepared statement; move-only, finalized on destruction. Indexes of
/// parameters start at 1, of result columns at 0.
class SqliteStatement {
public:
    enum class Step { Row, Done, Error };
    enum class ColumnKind { Integer, Real, Text, Blob, Null };

    SqliteStatement() = default;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    ~SqliteStatement();

    /// False when preparing failed.
    [[nodiscard]] explicit operator bool() const { return stmt_ != nullptr; }

    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    /// The text is copied; `value` need not outlive the call.
    void BindText(int index, std::string_view value);

    /// Runs the statement up to its next result row. After Error, the
    /// connection's LastError() tells why.
    [[nodiscard]] Step Next();
    /// Rewinds for another run and clears the bound parameters.
    void Reset();

    [[nodiscard]] ColumnKind Kind(int column) const;
    [[nodiscard]] std::int64_t ColumnInt64(int column) const;
    [[nodiscard]] double ColumnDouble(int column) const;
    /// Valid until the next Next(), Reset() or destruction.
    [[nodiscard]] std::string_view ColumnText(int column) const;

private:
    friend class SqliteDatabase;
    explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}

    sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDatabase {
public:
    /// Opens the file at `path` for writing (creating it, not its folder),
    /// in WAL journal mode with synchronous=NORMAL and a busy timeout, so a
    /// commit survives the process being killed at any instant. Returns
    /// nothing and fills `error` when the file cannot be opened that way.
    [[nodiscard]] static std::optional<SqliteDatabase> Open(const std::filesystem::path& path, SqliteError& error);

    /// Opens an existing file for reading only, for a location the game
    /// cannot write: with its journal when one is there, else (a read-only
    /// folder, where SQLite cannot make the journal's index) as a file that
    /// nothing changes. Nothing is ever written. Returns nothing and fills
    /// `error` when the file cannot be read.
    [[nodiscard]] static std::optional<SqliteDatabase> OpenReadOnly(const std::filesystem::path& path, SqliteError& error);

    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;
    ~SqliteDatabase();

    /// Runs one or more statements that return no rows.
    [[nodiscard]] bool Exec(std::string_view sql);
    /// An empty statement when `sql` does not compile (see LastError()).
    [[nodiscard]] SqliteStatement Prepare(std::string_view sql);

    /// BEGIN IMMEDIATE: takes the write lock at once, so a busy file shows
    /// here rather than half-way through the writes.
    [[nodiscard]] bool Begin() { return Exec("BEGIN IMMEDIATE"); }
    [[nodiscard]] bool Commit() { return Exec("COMMIT"); }
    void Rollback();

    /// The most recent failure on this connection.
    [[nodiscard]] SqliteError LastError() const;

    /// The raw connection, for tables with needs this wrapper does not cover.
    [[nodiscard]] sqlite3* Handle() const { return db_; }

    /// Ends the connection now (statements on it must be finalized first);
    /// every later call fails until another connection is moved in.
    void Close();

private:
    explicit SqliteDatabase(sqlite3* db) : db_(db) {}

    sqlite3* db_ = nullptr;
};

}  // namespace platform
