// A save on a disk or in a folder the game cannot write is still the
// player's progress: the session plays from it in memory, says once that
// nothing will be kept, and leaves the file exactly as it was.
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/support/LogCapture.h"
#include "platform/support/SmallDisk.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SaveProgress(const fs::path& path) {
    auto store = platform::OpenPreferenceStore(path);
    engine::PreferenceBatch batch(*store);
    store->SetString("AmountOfCoins", "1234");
    store->SetInt("transmissionUpgrade0", 3);
    store->SetFloat("TimerRemain", 12.5f);
}

// A later purchase by a process killed before it closed the store: the
// commit sits only in the journal beside the file.
void PurchaseThenKill(const fs::path& path) {
    const pid_t child = fork();
    if (child == 0) {
        auto store = platform::OpenPreferenceStore(path);
        engine::PreferenceBatch batch(*store);
        store->SetString("AmountOfCoins", "934");
        store->SetInt("transmissionUpgrade0", 4);
        store->EndBatch();
        store->BeginBatch();
        _exit(0);  // no destructor, no checkpoint: as a kill leaves it
    }
    int status = 0;
    waitpid(child, &status, 0);
}

// Opens the unwritable store and checks the session plays from it.
void ExpectPlayedFrom(const fs::path& path, const std::string& coins, int upgrade) {
    const std::string before = ReadBytes(path);
    testing_support::LogCapture log;
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_FALSE(status.persistent);
    EXPECT_TRUE(status.readOnly) << status.message;
    EXPECT_TRUE(status.movedAside.empty());
    EXPECT_EQ(store->GetString("AmountOfCoins"), coins);
    EXPECT_EQ(store->GetInt("transmissionUpgrade0"), upgrade);
    EXPECT_EQ(store->GetFloat("TimerRemain"), 12.5f);

    store->SetString("AmountOfCoins", "2000");
    store->Flush();
    EXPECT_EQ(store->GetString("AmountOfCoins"), "2000") << "play goes on in memory";
    ASSERT_EQ(log.lines.size(), 1u) << "told once";
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines[0].text.find(path.string()), std::string::npos) << log.lines[0].text;
    EXPECT_NE(log.lines[0].text.find("playing from the 3 entries read from it and nothing is saved this session"),
              std::string::npos)
        << log.lines[0].text;
    store.reset();
    EXPECT_EQ(ReadBytes(path), before) << "the file is left as it was";
}

TEST(ReadOnlyStore, ASaveOnAReadOnlyDiskIsPlayedFromAndLeftAsItWas) {
    testing_support::SmallDisk disk(1024);
    if (!disk) GTEST_SKIP() << disk.problem();
    const fs::path path = disk / "brellow.db";
    SaveProgress(path);
    ASSERT_FALSE(fs::exists(path.string() + "-wal")) << "a closed store leaves no journal";
    ASSERT_TRUE(disk.ReadOnly());
    {
        SCOPED_TRACE("closed cleanly: the file alone");
        ExpectPlayedFrom(path, "1234", 3);
    }
    ASSERT_TRUE(disk.Writable());
    PurchaseThenKill(path);
    ASSERT_TRUE(fs::exists(path.string() + "-wal"));
    ASSERT_TRUE(disk.ReadOnly());
    {
        SCOPED_TRACE("killed: the last purchase only in the journal");
        ExpectPlayedFrom(path, "934", 4);
    }
    ASSERT_TRUE(disk.Writable());
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    EXPECT_TRUE(status.persistent) << status.message;
    EXPECT_EQ(store->GetString("AmountOfCoins"), "934") << "writable again, nothing was lost";
}

TEST(ReadOnlyStore, ASaveInAWriteProtectedFolderIsPlayedFrom) {
    testing_support::TempDir dir;
    const fs::path path = dir / "brellow.db";
    SaveProgress(path);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
    if (geteuid() != 0) {
        ExpectPlayedFrom(path, "1234", 3);
    } else {
        // Root writes through permissions: the game runs as an ordinary account in a child.
        ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
        const pid_t child = fork();
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            platform::PreferenceStoreStatus status;
            auto store = platform::OpenPreferenceStore(path, &status);
            const bool played = status.readOnly && store->GetString("AmountOfCoins") == "1234" &&
                                store->GetInt("transmissionUpgrade0") == 3;
            store->SetString("AmountOfCoins", "2000");
            _exit(played && store->GetString("AmountOfCoins") == "2000" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not become an ordinary account; 1: the save was not played from";
    }
    chmod(dir.Path().c_str(), 0755);
    auto reopened = platform::OpenPreferenceStore(path);
    EXPECT_EQ(reopened->GetString("AmountOfCoins"), "1234") << "nothing was written";
}

}  // namespace
