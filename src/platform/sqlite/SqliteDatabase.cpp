#include "platform/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

#include <cctype>
#include <utility>

namespace platform {
namespace {

constexpr int kBusyTimeoutMs = 2000;

SqliteError ErrorOf(sqlite3* db) {
    if (!db) return {SQLITE_NOMEM, "out of memory"};
    return {sqlite3_errcode(db) & 0xff, sqlite3_errmsg(db)};
}

// A file: URI for `path`, every byte outside the unreserved set and '/'
// escaped, so no '?', '#' or '%' in a folder's name reads as a parameter.
std::string FileUri(const std::filesystem::path& path, std::string_view parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(path).string()) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[u >> 4];
            uri += kHex[u & 15];
        }
    }
    uri += '?';
    uri += parameters;
    return uri;
}

// Opening is lazy: the first read shows whether the file can be read.
bool Readable(sqlite3* db) {
    return sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

bool SqliteError::FileIsDamaged() const { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::BindInt64(int index, std::int64_t value) { sqlite3_bind_int64(stmt_, index, value); }
void SqliteStatement::BindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }
void SqliteStatement::BindText(int index, std::string_view value) {
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

SqliteStatement::Step SqliteStatement::Next() {
    switch (sqlite3_step(stmt_)) {
        case SQLITE_ROW: return Step::Row;
        case SQLITE_DONE: return Step::Done;
        default: return Step::Error;
    }
}

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

SqliteStatement::ColumnKind SqliteStatement::Kind(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER: return ColumnKind::Integer;
        case SQLITE_FLOAT: return ColumnKind::Real;
        case SQLITE_TEXT: return ColumnKind::Text;
        case SQLITE_BLOB: return ColumnKind::Blob;
        default: return ColumnKind::Null;
    }
}

std::int64_t SqliteStatement::ColumnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }
double SqliteStatement::ColumnDouble(int column) const { return sqlite3_column_double(stmt_, column); }

std::string_view SqliteStatement::ColumnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::optional<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& path, SqliteError& error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    SqliteDatabase db(raw);  // closes the handle on every early return
    if (rc != SQLITE_OK) {
        error = ErrorOf(raw);
        return std::nullopt;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // SQLite quietly opens a write-protected file read-only; say so instead.
    if (sqlite3_db_readonly(raw, "main") == 1) {
        error = {SQLITE_READONLY, "the file is write-protected"};
        return std::nullopt;
    }
    {
        // journal_mode answers with the mode in force; anything but "wal"
        // means the crash guarantees above would not hold.
        SqliteStatement wal = db.Prepare("PRAGMA journal_mode=WAL");
        if (!wal || wal.Next() != SqliteStatement::Step::Row) {
            error = db.LastError();
            return std::nullopt;
        }
        if (wal.ColumnText(0) != "wal") {
            error = {SQLITE_CANTOPEN, "WAL journal mode is not available (got \"" + std::string(wal.ColumnText(0)) + "\")"};
            return std::nullopt;
        }
    }
    if (!db.Exec("PRAGMA synchronous=NORMAL")) {
        error = db.LastError();
        return std::nullopt;
    }
    return db;
}

std::optional<SqliteDatabase> SqliteDatabase::OpenReadOnly(const std::filesystem::path& path, SqliteError& error) {
    const auto attempt = [&](std::string_view parameters) -> std::optional<SqliteDatabase> {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(FileUri(path, parameters).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        SqliteDatabase db(raw);
        if (rc == SQLITE_OK && Readable(raw)) return db;
        error = ErrorOf(raw);
        return std::nullopt;
    };
    std::optional<SqliteDatabase> db = attempt("mode=ro");
    // A journal beside the file may hold its latest saves, so immutable
    // (which skips the journal) is only for a file without one: a read-only
    // folder or disk then leaves SQLite no place for the journal's index
    // (SQLite says "unable to open" on a read-only disk, "read-only" in a
    // write-protected folder).
    std::error_code ec;
    if (!db && !std::filesystem::exists(path.string() + "-wal", ec)) {
        db = attempt("immutable=1");
    }
    if (db) sqlite3_busy_timeout(db->db_, kBusyTimeoutMs);
    return db;
}

void SqliteDatabase::Close() {
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

// close_v2 defers the close until statements still alive are finalized.
SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(db_); }

bool SqliteDatabase::Exec(std::string_view sql) {
    return sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return {};
    }
    return SqliteStatement(stmt);
}

void SqliteDatabase::Rollback() {
    // Fails harmlessly when SQLite has already rolled back on its own.
    (void)Exec("ROLLBACK");
}

SqliteError SqliteDatabase::LastError() const { return ErrorOf(db_); }

}  // namespace platform
