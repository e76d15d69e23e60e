#include "platform/sqlite/OpenPreferenceStore.h"

#include "engine/Log.h"
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/sqlite/StoreFileAside.h"

#include <fstream>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Attempt {
    std::unique_ptr<SqlitePreferenceStore> store;
    SqlitePreferenceStore::LoadFailure failure;
};

// Every SQLite database starts with these 16 bytes, and a non-empty one
// holds at least one page of 512 bytes or more.
constexpr std::string_view kHeader{"SQLite format 3\0", 16};
constexpr std::uintmax_t kSmallestPage = 512;

// Checked before SQLite sees the file: given a file shorter than a page,
// SQLite deletes the journal beside it as stale, which would lose it.
bool CannotBeADatabase(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size == 0) return false;  // absent, new, or for SQLite to report
    if (size < kSmallestPage) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;  // unreadable: for SQLite to report, not to be moved
    char header[16] = {};
    in.read(header, sizeof header);
    return std::string_view(header, static_cast<std::size_t>(in.gcount())) != kHeader;
}

Attempt TryOpen(const fs::path& path) {
    Attempt attempt;
    if (CannotBeADatabase(path)) {
        attempt.failure = {true, "not a database", {}};
        return attempt;
    }
    SqliteError error;
    std::optional<SqliteDatabase> db = SqliteDatabase::Open(path, error);
    if (!db) {
        attempt.failure = {error.FileIsDamaged(), error.message, {}};
        return attempt;
    }
    attempt.store = SqlitePreferenceStore::Load(std::move(*db), path, attempt.failure);
    return attempt;
}

// A store in memory that starts from `entries`: nothing is saved this session.
std::unique_ptr<engine::PreferenceStore> InMemory(const fs::path& path, std::string_view problem,
                                                  const SqlitePreferenceStore::EntryList& entries,
                                                  PreferenceStoreStatus& status) {
    if (!status.message.empty()) status.message += "; ";
    status.message += "preference store " + path.string() + " cannot be used (" + std::string(problem) + "); ";
    status.message += entries.empty() ? "progress is kept in memory"
                                      : "playing from the " + std::to_string(entries.size()) + " entries read from it";
    status.message += " and nothing is saved this session";
    engine::Log::Error(status.message);
    auto store = std::make_unique<MemoryPreferenceStore>();
    for (const auto& [key, value] : entries) store->Set(key, value);
    return store;
}

// What an existing file that cannot be opened for writing still holds,
// read without writing anything; nothing when it cannot be read either.
std::optional<SqlitePreferenceStore::EntryList> ReadWithoutWriting(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || CannotBeADatabase(path)) return std::nullopt;
    SqliteError error;
    std::optional<SqliteDatabase> db = SqliteDatabase::OpenReadOnly(path, error);
    if (!db) return std::nullopt;
    SqlitePreferenceStore::LoadFailure failure;
    return SqlitePreferenceStore::ReadOnly(*db, path, failure);
}

}  // namespace

std::unique_ptr<engine::PreferenceStore> OpenPreferenceStore(const fs::path& path, PreferenceStoreStatus* statusOut) {
    PreferenceStoreStatus ignored;
    PreferenceStoreStatus& status = statusOut ? *statusOut : ignored;
    status = {};

    if (path.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return InMemory(path, "cannot create folder " + path.parent_path().string() + ": " + ec.message(), {}, status);
        }
    }

    Attempt attempt = TryOpen(path);
    if (!attempt.store && attempt.failure.notOurStore) {
        const fs::path aside = AsideName(path);
        std::string problem;
        if (!MoveAside(path, aside, problem)) {
            return InMemory(path, attempt.failure.problem + "; " + problem, attempt.failure.salvaged, status);
        }
        status.movedAside = aside;
        SqlitePreferenceStore::EntryList salvaged = std::move(attempt.failure.salvaged);
        status.message = "preference store " + path.string() + " could not be read (" + attempt.failure.problem +
                         "); moved it to " + aside.string() + " and started " +
                         (salvaged.empty() ? std::string("an empty store")
                                           : "a new store from the " + std::to_string(salvaged.size()) +
                                                 " entries still readable in it");
        engine::Log::Error(status.message);
        attempt = TryOpen(path);
        if (attempt.store) attempt.store->Restore(std::move(salvaged));
    }
    if (!attempt.store) {
        // A save that cannot be written (a write-protected file or folder, a
        // read-only disk) is still the player's progress: play from it.
        std::optional<SqlitePreferenceStore::EntryList> readable = ReadWithoutWriting(path);
        status.readOnly = readable.has_value();
        return InMemory(path, attempt.failure.problem, readable.value_or(SqlitePreferenceStore::EntryList{}), status);
    }
    status.persistent = true;
    return std::move(attempt.store);
}

}  // namespace platform
