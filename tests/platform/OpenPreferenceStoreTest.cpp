/*
 * Opens preference stores over damaged, foreign, locked, missing and unusable files, and checks
 * the returned store against the status it fills in and the files left on disk. Each test prepares
 * its files in its own TempDir and, where the log matters, creates the LogCapture only after that,
 * just before the open under test. Most tests then open the path again to prove what really
 * reached the file. For that the earlier store has to be closed first, either by reset() or by
 * being a temporary.
 */
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/support/LogCapture.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;
using testing_support::TempDir;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed before the function returns, and the next
// reader sees all the bytes.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A failed ASSERT returns from this helper only; the calling test records the failure and carries
// on. The connection closes on return, which leaves the file free for the open under test.
void Exec(const fs::path& path, const char* sql) {
    platform::SqliteError error;
    auto db = platform::SqliteDatabase::Open(path, error);
    ASSERT_TRUE(db) << error.message;
    ASSERT_TRUE(db->Exec(sql)) << db->LastError().message;
}

// A real store with enough entries to span many pages, closed so that all
// of it sits in the main file.
void WriteStoreOfManyPages(const fs::path& path) {
    auto store = platform::OpenPreferenceStore(path);
    // Declared after the store, so it is destroyed first, while the store it refers to still
    // exists.
    engine::PreferenceBatch batch(*store);
    for (int i = 0; i < 2000; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
}

// True only when exactly one line was captured, at Error level, and it contains every part. A
// second line of any level makes it false, which is how the tests catch repeated messages.
bool LoggedOnce(const LogCapture& log, const std::vector<std::string>& parts) {
    if (log.lines.size() != 1 || log.lines[0].level != engine::LogLevel::Error) return false;
    for (const std::string& part : parts) {
        if (log.lines[0].text.find(part) == std::string::npos) return false;
    }
    return true;
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST(OpenPreferenceStore, AFileThatIsNotOurStoreIsMovedAsideAndAFreshStoreStarts) {
    const BadFile cases[] = {
        {"text", [](const fs::path& p) { WriteBytes(p, "coins=100\nlevel=3\n"); }},
        {"random bytes", [](const fs::path& p) {
             std::string bytes(8192, '\0');
             unsigned x = 12345;
             // Unsigned arithmetic wraps and the seed is fixed, so the same bytes come out on
             // every run. The shift drops the low 16 bits, which repeat quickly in this kind of
             // generator.
             for (char& c : bytes) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
             WriteBytes(p, bytes);
         }},
        {"header only", [](const fs::path& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + "rest"); }},
        {"foreign prefs table", [](const fs::path& p) { Exec(p, "CREATE TABLE prefs(name TEXT, data BLOB)"); }},
        {"prefs without its key", [](const fs::path& p) { Exec(p, "CREATE TABLE prefs(key TEXT, kind INTEGER, value)"); }},
        {"damaged pages", [](const fs::path& p) {
             WriteStoreOfManyPages(p);
             std::string bytes = ReadBytes(p);
             // The header at the front stays intact, so the file still looks like SQLite. The
             // values alone take 2000 * 40 = 80000 bytes, so 8192 bytes from the middle stay
             // inside the file.
             for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 8192; ++i) bytes[i] = '\x5a';
             WriteBytes(p, bytes);
         }},
        {"cut short", [](const fs::path& p) {
             WriteStoreOfManyPages(p);
             // The header survives the cut but still records more pages than are left.
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.name);
        TempDir dir;
        const fs::path path = dir / "brellow.db";
        bad.make(path);
        // Read before the open, which moves the file away, so that the copy can be compared byte
        // for byte.
        const std::string original = ReadBytes(path);

        LogCapture log;
        platform::PreferenceStoreStatus status;
        auto store = platform::OpenPreferenceStore(path, &status);

        EXPECT_TRUE(status.persistent);
        // regex_match has to cover the whole name, so a counter after the time would fail here:
        // none is wanted while the name is free.
        EXPECT_TRUE(std::regex_match(status.movedAside.filename().string(),
                                     std::regex(R"(brellow\.db\.corrupt-\d{8}-\d{6})")))
            << status.movedAside;
        EXPECT_EQ(ReadBytes(status.movedAside), original) << "nothing overwritten";
        EXPECT_TRUE(LoggedOnce(log, {path.string(), status.movedAside.string()})) << status.message;
        // The two cases built from a real store did contain key0, so finding it here would mean
        // that old entries had leaked into the fresh store.
        EXPECT_FALSE(store->HasKey("key0"));
        store->SetInt("coins", 5);
        // Closed first, so that the value below is read from the file.
        store.reset();
        EXPECT_EQ(platform::OpenPreferenceStore(path)->GetInt("coins"), 5);
    }
}

TEST(OpenPreferenceStore, AnEarlierCorruptCopyIsNeverOverwritten) {
    TempDir dir;
    const fs::path path = dir / "brellow.db";
    WriteBytes(path, "not a database, second time");
    // Take the names of the seconds around this one, so a counter is needed.
    const std::time_t now = std::time(nullptr);
    // The clock may move on before the store picks its name, so four seconds are taken: if it is
    // 12:00:10 now, the names run from 12:00:09 to 12:00:12.
    for (int delta = -1; delta <= 2; ++delta) {
        const std::time_t t = now + delta;
        std::tm local{};
        // Local time, because these names only collide if they use the same clock reading as the
        // store's own stamp.
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        WriteBytes(path.string() + ".corrupt-" + stamp, "earlier copy");
    }
    LogCapture log;
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(std::regex_match(status.movedAside.filename().string(),
                                 std::regex(R"(brellow\.db\.corrupt-\d{8}-\d{6}-2)")))
        << status.movedAside;
    EXPECT_EQ(ReadBytes(status.movedAside), "not a database, second time");
    int earlierCopies = 0;
    // Each match adds 1. The file just moved and the new store hold other bytes, so a total of 4
    // means that every earlier copy survived.
    for (const auto& entry : fs::directory_iterator(dir.Path())) earlierCopies += ReadBytes(entry.path()) == "earlier copy";
    EXPECT_EQ(earlierCopies, 4);
}

TEST(OpenPreferenceStore, TheJournalOfAnUnreadableFileGoesAsideWithIt) {
    TempDir dir;
    const fs::path path = dir / "brellow.db";
    WriteBytes(path, "garbage main file");
    WriteBytes(path.string() + "-wal", "its journal");
    LogCapture log;
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    // SQLite finds a journal by the database's name plus "-wal", so the journal must take the new
    // name too. Left behind, it would lie beside the fresh store as if it belonged to it.
    EXPECT_EQ(ReadBytes(status.movedAside.string() + "-wal"), "its journal");
    store->SetInt("coins", 5);
    store.reset();
    EXPECT_EQ(platform::OpenPreferenceStore(path)->GetInt("coins"), 5);
}

TEST(OpenPreferenceStore, MissingFoldersAreCreated) {
    TempDir dir;
    const fs::path path = dir.Path() / "a" / "b" / "brellow.db";
    platform::PreferenceStoreStatus status;
    // The store is a temporary that closes at the end of this statement, before the path is opened
    // again below.
    platform::OpenPreferenceStore(path, &status)->SetInt("coins", 1);
    EXPECT_TRUE(status.persistent);
    EXPECT_EQ(status.message, "");
    EXPECT_EQ(platform::OpenPreferenceStore(path)->GetInt("coins"), 1);
}

TEST(OpenPreferenceStore, AnUnusableLocationFallsBackToMemoryAndTouchesNothing) {
    struct Place {
        const char* name;
        std::function<fs::path(const TempDir&)> make;  // returns the store path
    };
    const Place places[] = {
        {"folder is a file", [](const TempDir& d) {
             WriteBytes(d / "data", "a file, not a folder");
             return d / "data" / "brellow.db";
         }},
        {"store is a folder", [](const TempDir& d) {
             fs::create_directory(d / "brellow.db");
             return d / "brellow.db";
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        TempDir dir;
        const fs::path path = place.make(dir);
        // Counts files and folders at every depth; the braces stand for the end iterator. Both
        // places start with one entry, and the same count afterwards shows that nothing was
        // created or removed.
        const auto before = std::distance(fs::recursive_directory_iterator(dir.Path()), {});

        LogCapture log;
        platform::PreferenceStoreStatus status;
        auto store = platform::OpenPreferenceStore(path, &status);

        EXPECT_FALSE(status.persistent);
        EXPECT_TRUE(status.movedAside.empty());
        EXPECT_TRUE(LoggedOnce(log, {path.string()})) << status.message;
        store->SetInt("coins", 3);
        EXPECT_EQ(store->GetInt("coins"), 3) << "the game still plays";
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir.Path()), {}), before);
    }
}

TEST(OpenPreferenceStore, AFileLockedByAnotherProcessIsNotTakenForCorrupt) {
    TempDir dir;
    const fs::path path = dir / "brellow.db";
    platform::OpenPreferenceStore(path)->SetInt("coins", 8);

    platform::SqliteError error;
    auto holder = platform::SqliteDatabase::Open(path, error);
    ASSERT_TRUE(holder) << error.message;
    // In exclusive locking mode COMMIT does not release the file lock, so the holder keeps it
    // until it is closed. With the default mode the lock would be gone here and the open below
    // would succeed.
    ASSERT_TRUE(holder->Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"));

    LogCapture log;
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_FALSE(status.persistent);
    // A busy file is still a good one; moving it would take the save away from the process using
    // it.
    EXPECT_TRUE(status.movedAside.empty());
    EXPECT_TRUE(LoggedOnce(log, {path.string()})) << status.message;

    // Frees the lock, so the next open can show that the value saved earlier is still in place.
    holder.reset();
    EXPECT_EQ(platform::OpenPreferenceStore(path)->GetInt("coins"), 8);
}

}  // namespace
