// The saved game on damaged storage. The first byte picks the back end:
// even, a SQLite store file (a sound one made once, then damaged by the
// input's (offset, byte) pairs) is opened, read, written and flushed; odd,
// the rest is a localStorage entry and a batch journal, decoded and, when
// they decode, encoded again to the same text. Never a crash.
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/web/PreferenceText.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Files {
    fs::path dir;
    std::string pristine;  // a store file with a few values of each kind
};

const Files& Scratch() {
    static const Files files = [] {
        Files made;
        made.dir = fs::temp_directory_path() / ("brellow-fuzz-store-" + std::to_string(::getpid()));
        fs::remove_all(made.dir);
        fs::create_directories(made.dir);
        const fs::path path = made.dir / "pristine.db";
        {
            auto store = platform::OpenPreferenceStore(path);
            store->SetString("AmountOfCoins", "123456");
            store->SetInt("transmissionUpgrade0", 2);
            store->SetFloat("Volume", 0.5f);
            store->SetString("AmountOfCoins_encryption_check", std::string(32, 'a'));
            store->Flush();
        }
        std::ifstream in(path, std::ios::binary);
        made.pristine.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return made;
    }();
    return files;
}

void DamagedSqlite(const std::uint8_t* data, std::size_t size) {
    const Files& files = Scratch();
    std::string bytes = files.pristine;
    for (std::size_t i = 0; i + 3 <= size && !bytes.empty(); i += 3) {
        const std::size_t offset = (static_cast<std::size_t>(data[i]) << 8 | data[i + 1]) % bytes.size();
        bytes[offset] = static_cast<char>(data[i + 2]);
    }
    const fs::path path = files.dir / "store.db";
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix);
    for (const fs::directory_entry& entry : fs::directory_iterator(files.dir)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) fs::remove(entry.path());
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    platform::PreferenceStoreStatus status;
    auto store = platform::OpenPreferenceStore(path, &status);
    (void)store->GetString("AmountOfCoins");
    (void)store->GetInt("transmissionUpgrade0");
    store->SetString("AmountOfCoins", "7");
    {
        engine::PreferenceBatch batch(*store);
        store->SetInt("transmissionUpgrade0", 3);
        store->DeleteKey("Volume");
    }
    store->Flush();
}

void LocalStorageTexts(std::string_view text) {
    std::string problem;
    if (const auto value = platform::DecodePreference(text, problem)) {
        const std::string again = platform::EncodePreference(*value);
        const auto reread = platform::DecodePreference(again, problem);
        if (!reread || platform::EncodePreference(*reread) != again) std::abort();
    }
    if (const auto ops = platform::DecodeJournal(text, problem)) {
        const std::string again = platform::EncodeJournal(*ops);
        const auto reread = platform::DecodeJournal(again, problem);
        if (!reread || *reread != *ops) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        DamagedSqlite(data + 1, size - 1);
    } else {
        LocalStorageTexts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
    return 0;
}
