// Cost of a protected save and load (MD5 of the check text, three entries)
// on the memory back end and on the SQLite file, where each save is one
// committed transaction.
#include "engine/Random.h"
#include "game/core/EncryptedPrefs.h"
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/sqlite/OpenPreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {

using brellow::EncryptedPrefs;

// A store file in a fresh temporary folder, removed afterwards.
class SqliteFile {
public:
    SqliteFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brellow-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        store = platform::OpenPreferenceStore(dir_ / "brellow.db");
    }
    ~SqliteFile() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::unique_ptr<engine::PreferenceStore> store;

private:
    std::filesystem::path dir_;
};

class Bound {
public:
    explicit Bound(engine::PreferenceStore& store) {
        EncryptedPrefs::Bind(&store, &random_, &brellow::PrefsKeys::Defaults());
    }
    ~Bound() { EncryptedPrefs::Bind(nullptr, nullptr, nullptr); }

private:
    engine::Random random_{1};
};

void SetInt(benchmark::State& state, engine::PreferenceStore& store) {
    Bound bound(store);
    int value = 0;
    for (auto _ : state) EncryptedPrefs::SetInt("AmountOfCoins", ++value);
}

void GetInt(benchmark::State& state, engine::PreferenceStore& store) {
    Bound bound(store);
    EncryptedPrefs::SetInt("AmountOfCoins", 123456);
    for (auto _ : state) benchmark::DoNotOptimize(EncryptedPrefs::GetInt("AmountOfCoins"));
}

void BM_EncryptedSetIntMemory(benchmark::State& state) {
    platform::MemoryPreferenceStore store;
    SetInt(state, store);
}

void BM_EncryptedGetIntMemory(benchmark::State& state) {
    platform::MemoryPreferenceStore store;
    GetInt(state, store);
}

void BM_EncryptedSetIntSqlite(benchmark::State& state) {
    SqliteFile file;
    SetInt(state, *file.store);
}

void BM_EncryptedGetIntSqlite(benchmark::State& state) {
    SqliteFile file;
    GetInt(state, *file.store);
}

BENCHMARK(BM_EncryptedSetIntMemory);
BENCHMARK(BM_EncryptedGetIntMemory);
BENCHMARK(BM_EncryptedSetIntSqlite);
BENCHMARK(BM_EncryptedGetIntSqlite);

}  // namespace
