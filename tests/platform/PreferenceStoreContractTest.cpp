// What every preference back end must do, run over each of them.
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

namespace {

// A back end for the fixture needs a default constructor and a Make() that hands over ownership of
// a new store.
struct MemoryBackEnd {
    std::unique_ptr<engine::PreferenceStore> Make() { return std::make_unique<platform::MemoryPreferenceStore>(); }
};

struct SqliteBackEnd {
    testing_support::TempDir dir;
    std::unique_ptr<engine::PreferenceStore> Make() {
        platform::PreferenceStoreStatus status;
        auto store = platform::OpenPreferenceStore(dir / "prefs.db", &status);
        // An open that fails falls back to a store in memory, which could pass the whole contract
        // without SQLite being tested at all.
        EXPECT_TRUE(status.persistent) << status.message;
        return store;
    }
};

template <typename BackEnd>
class PreferenceStoreContract : public ::testing::Test {
protected:
    // Must stay above the store: members are built in order and destroyed in reverse, so the store
    // can be made from the back end and closes before the back end's folder goes.
    BackEnd backEnd;
    std::unique_ptr<engine::PreferenceStore> store = backEnd.Make();
};

using BackEnds = ::testing::Types<MemoryBackEnd, SqliteBackEnd>;
TYPED_TEST_SUITE(PreferenceStoreContract, BackEnds);

// The numeric values go into the keys: written as Float (1) and read as String (2) gives "k12", so
// each of the nine pairs has its own key.
enum class Kind { Int, Float, String };

TYPED_TEST(PreferenceStoreContract, AKeyReadAsAnotherKindGivesTheDefault) {
    // The fixture is a template, so its members are only found through this->.
    engine::PreferenceStore& store = *this->store;
    const Kind kinds[] = {Kind::Int, Kind::Float, Kind::String};
    for (const Kind written : kinds) {
        for (const Kind read : kinds) {
            SCOPED_TRACE(testing::Message() << "written " << int(written) << ", read " << int(read));
            const std::string key = "k" + std::to_string(int(written)) + std::to_string(int(read));
            // Written first as another kind, so a back end that kept both would show it.
            store.SetString(key, "old");
            switch (written) {
                case Kind::Int: store.SetInt(key, 7); break;
                case Kind::Float: store.SetFloat(key, 2.5f); break;
                case Kind::String: store.SetString(key, "seven"); break;
            }
            // Reads never convert: an Int 7 read as Float must give the default -3.5, not 7.0.
            const bool same = written == read;
            EXPECT_TRUE(store.HasKey(key));
            switch (read) {
                case Kind::Int: EXPECT_EQ(store.GetInt(key, -3), same ? 7 : -3); break;
                case Kind::Float: EXPECT_EQ(store.GetFloat(key, -3.5f), same ? 2.5f : -3.5f); break;
                case Kind::String: EXPECT_EQ(store.GetString(key, "none"), same ? "seven" : "none"); break;
            }
        }
    }
}

TYPED_TEST(PreferenceStoreContract, ValuesComeBackExactly) {
    engine::PreferenceStore& store = *this->store;
    const int ints[] = {INT_MIN, -1, 0, INT_MAX};
    // Includes the largest finite float and the smallest subnormal, which a detour through rounded
    // decimal text could lose.
    const float floats[] = {-0.0001f, 0.1f, 3.4028235e38f, 1e-45f, -0.0f};
    // The length 3 keeps the zero byte inside "a\0b". The empty string must come back as itself,
    // not as the default for a missing key.
    const std::string strings[] = {"", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", std::string("a\0b", 3), std::string(10000, 'x')};
    for (int v : ints) store.SetInt("int" + std::to_string(v), v);
    for (std::size_t i = 0; i < std::size(floats); ++i) store.SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) store.SetString("string" + std::to_string(i), strings[i]);

    for (int v : ints) EXPECT_EQ(store.GetInt("int" + std::to_string(v), 42), v);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        const float got = store.GetFloat("float" + std::to_string(i), 42.0f);
        EXPECT_EQ(got, floats[i]);
        // -0.0f equals 0.0f in the comparison above, so a lost sign would only show here.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << "float " << i;
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store.GetString("string" + std::to_string(i), "default"), strings[i]) << "string " << i;
    }
}

TYPED_TEST(PreferenceStoreContract, DeleteKeyRemovesThatKeyOnly) {
    engine::PreferenceStore& store = *this->store;
    store.SetInt("a", 1);
    // Begins with the deleted key, so a delete that matched by prefix would remove it as well.
    store.SetInt("ab", 2);
    store.DeleteKey("a");
    // Deleting a key that does not exist must do nothing.
    store.DeleteKey("never-written");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_EQ(store.GetInt("ab"), 2);
}

TYPED_TEST(PreferenceStoreContract, EntriesListEveryKeyOnceByKeyWithItsLatestValueAndKind) {
    engine::PreferenceStore& store = *this->store;
    store.SetString("b", "first");
    store.SetInt("b", 7);  // another kind replaces it
    store.SetFloat("a", 0.25f);
    store.SetString("c", "");
    store.SetInt("gone", 1);
    store.DeleteKey("gone");
    // Sorted by key rather than by time of writing: "b" was written first but follows "a". The
    // kind counts too, so "b" must hold the int 7 and no trace of "first".
    const std::vector<engine::PreferenceEntry> want = {{"a", 0.25f}, {"b", 7}, {"c", std::string()}};
    EXPECT_EQ(store.Entries(), want);
}

TYPED_TEST(PreferenceStoreContract, NestedBatchesSeeTheirOwnWrites) {
    engine::PreferenceStore& store = *this->store;
    store.SetInt("gone", 1);
    {
        engine::PreferenceBatch outer(store);
        store.SetInt("a", 1);
        {
            engine::PreferenceBatch inner(store);
            store.SetString("b", "two");
            store.DeleteKey("gone");
        }
        // The inner batch has ended but the outer one is still open, so reads must already see the
        // pending writes and the delete.
        EXPECT_EQ(store.GetString("b"), "two");
        store.SetFloat("c", 3.0f);
        EXPECT_FALSE(store.HasKey("gone"));
    }
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("b"), "two");
    EXPECT_EQ(store.GetFloat("c"), 3.0f);
    // Flushing with no batch open must leave the values readable.
    store.Flush();
    EXPECT_EQ(store.GetInt("a"), 1);
}

}  // namespace
