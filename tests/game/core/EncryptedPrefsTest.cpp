/*
 * Checks that preferences written through EncryptedPrefs read back unchanged, and that a value
 * whose check no longer fits gives the caller's default. Each write leaves three entries in the
 * bound store: the value, a check hash and the position of the short key used for it. Tests of
 * edits write through EncryptedPrefs, change an entry directly in the store and read again. Store,
 * random source and keys are shared through Bind, so they are bound before use and unbound before
 * they are destroyed. Later tests count batches, reopen a database file and validate the key
 * texts.
 */
#include "game/core/EncryptedPrefs.h"

#include "engine/Random.h"
#include "platform/common/Md5.h"
#include "platform/memory/MemoryPreferenceStore.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/sqlite/SqliteDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace {

using brellow::EncryptedPrefs;
using brellow::PrefsKeys;

const PrefsKeys& Keys() { return PrefsKeys::Defaults(); }

// The stored check as the save format defines it, computed independently.
std::string ExpectedCheck(const std::string& type, int position, const std::string& valueText) {
    // For the int 120 at position 2 the hashed text is the tag int, the private key, keys[2] and
    // 120, joined by underscores. The position indexes keys directly, so it has to be in range.
    return platform::Md5Hex(type + "_" + Keys().privateKey + "_" + Keys().keys[position] + "_" + valueText);
}

// A memory store that notes how deep in batches each change happened.
class RecordingStore final : public engine::PreferenceStore {
public:
    int GetInt(std::string_view key, int d) const override { return inner.GetInt(key, d); }
    float GetFloat(std::string_view key, float d) const override { return inner.GetFloat(key, d); }
    std::string GetString(std::string_view key, std::string_view d) const override { return inner.GetString(key, d); }
    bool HasKey(std::string_view key) const override { return inner.HasKey(key); }
    std::vector<engine::PreferenceEntry> Entries() const override { return inner.Entries(); }
    // The comma runs Note before the write, so the depth is recorded as it stands when the change
    // arrives.
    void SetInt(std::string_view key, int v) override { Note(), inner.SetInt(key, v); }
    void SetFloat(std::string_view key, float v) override { Note(), inner.SetFloat(key, v); }
    void SetString(std::string_view key, std::string_view v) override { Note(), inner.SetString(key, v); }
    void DeleteKey(std::string_view key) override { Note(), inner.DeleteKey(key); }
    // The old depth is compared with 0, so a nested batch adds nothing to the count and only the
    // outermost one does.
    void BeginBatch() override { outermostBatches += depth++ == 0; }
    void EndBatch() override { --depth; }
    void Flush() override {}

    // A set keeps each depth once: a result of just {1} means that every change came inside
    // exactly one open batch, while a 0 would betray a change made outside.
    void Note() { depthsOfChanges.insert(depth); }

    platform::MemoryPreferenceStore inner;
    int depth = 0;
    int outermostBatches = 0;
    std::set<int> depthsOfChanges;
};

class EncryptedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { EncryptedPrefs::Bind(&store, &random, &Keys()); }
    // EncryptedPrefs is used through static calls and keeps what it was bound to, so it is unbound
    // while the fixture's members still exist.
    void TearDown() override { EncryptedPrefs::Bind(nullptr, nullptr, nullptr); }

    // Gives -1 when the position entry is missing, which no valid position can equal.
    int Position(const std::string& key) const { return store.GetInt(key + "_used_key", -1); }

    platform::MemoryPreferenceStore store;
    // The fixed seed makes the sequence of chosen positions repeat from run to run.
    engine::Random random{20261223};
};

TEST_F(EncryptedPrefsTest, SetIntLeavesTheValueAndItsTwoCheckEntries) {
    EncryptedPrefs::SetInt("HighScore", 120);
    EXPECT_EQ(store.GetInt("HighScore"), 120);
    const int position = Position("HighScore");
    ASSERT_GE(position, 0);
    ASSERT_LE(position, 3);
    const std::string check = store.GetString("HighScore_encryption_check");
    EXPECT_EQ(check, ExpectedCheck("int", position, "120"));
    EXPECT_EQ(check.size(), 32u);
    EXPECT_EQ(check.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(EncryptedPrefs::GetInt("HighScore"), 120);
}

TEST_F(EncryptedPrefsTest, AnyHandEditMakesTheReadReturnTheDefault) {
    struct Edit {
        const char* name;
        std::function<void(platform::MemoryPreferenceStore&, int position)> apply;
    };
    // Every row damages one of the three entries and leaves the other two alone. The changed
    // position, (p + 1) % 4, stays in range, so 3 becomes 0 and the read fails on the hash alone;
    // the next three rows cover positions that cannot index the keys.
    const Edit edits[] = {
        {"value changed", [](auto& s, int) { s.SetInt("HighScore", 121); }},
        {"key position changed", [](auto& s, int p) { s.SetInt("HighScore_used_key", (p + 1) % 4); }},
        {"key position below range", [](auto& s, int) { s.SetInt("HighScore_used_key", -1); }},
        {"key position above range", [](auto& s, int) { s.SetInt("HighScore_used_key", 4); }},
        {"key position huge", [](auto& s, int) { s.SetInt("HighScore_used_key", 1 << 30); }},
        {"check changed", [](auto& s, int) {
             std::string check = s.GetString("HighScore_encryption_check");
             // Picks a digit that surely differs from the old one, so the edit cannot leave the
             // check unchanged by chance.
             check[5] = check[5] == 'a' ? 'b' : 'a';
             s.SetString("HighScore_encryption_check", check);
         }},
        {"check upper-cased", [](auto& s, int) {
             std::string check = s.GetString("HighScore_encryption_check");
             // The comparison is case-sensitive, so the same hash in capitals fails. The cast is
             // needed because toupper is undefined for negative char values.
             for (char& c : check) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             s.SetString("HighScore_encryption_check", check);
         }},
        {"check deleted", [](auto& s, int) { s.DeleteKey("HighScore_encryption_check"); }},
        {"check stored as an int", [](auto& s, int) { s.SetInt("HighScore_encryption_check", 0); }},
        {"value stored as text", [](auto& s, int) { s.SetString("HighScore", "120"); }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Writing again replaces all the entries, so each edit starts from an intact value and not
        // from the damage of the row before.
        EncryptedPrefs::SetInt("HighScore", 120);
        edit.apply(store, Position("HighScore"));
        EXPECT_EQ(EncryptedPrefs::GetInt("HighScore"), 0);
        // A second default tells a returned default apart from a fixed 0.
        EXPECT_EQ(EncryptedPrefs::GetInt("HighScore", 7), 7);
        EXPECT_TRUE(EncryptedPrefs::HasKey("HighScore")) << "the entries are left as they are";
    }
    // The next write through the store replaces all three.
    EncryptedPrefs::SetInt("HighScore", 130);
    EXPECT_EQ(EncryptedPrefs::GetInt("HighScore", 7), 130);
}

TEST_F(EncryptedPrefsTest, AMissingKeyPositionReadsAsZero) {
    // Only a check made with short key 0 survives losing its position entry.
    for (int i = 0; i < 40; ++i) {
        // The position has to be noted before its entry is deleted. If 12 was written with
        // position 2, the read falls back to position 0, hashes with another short key, finds no
        // match and gives -1; with position 0 it still gives 12. Forty rounds give both outcomes a
        // chance to occur.
        EncryptedPrefs::SetInt("coins", i);
        const bool madeWithKeyZero = Position("coins") == 0;
        store.DeleteKey("coins_used_key");
        EXPECT_EQ(EncryptedPrefs::GetInt("coins", -1), madeWithKeyZero ? i : -1);
    }
}

TEST_F(EncryptedPrefsTest, ValuesWrittenStraightIntoThePlatformStoreAreNotTrusted) {
    // These writes create no check entry, so the reads give the defaults although each value has
    // the right type.
    store.SetInt("level", 9);
    store.SetFloat("speed", 2.5f);
    store.SetString("AmountOfCoins", "1000000");
    EXPECT_EQ(EncryptedPrefs::GetInt("level", -1), -1);
    EXPECT_EQ(EncryptedPrefs::GetFloat("speed", -1.0f), -1.0f);
    EXPECT_EQ(EncryptedPrefs::GetString("AmountOfCoins", "0"), "0");
}

TEST_F(EncryptedPrefsTest, EachKindHasItsOwnCheck) {
    // Same value text, other type tag: the check must not carry over.
    EncryptedPrefs::SetInt("k", 5);
    // Only the value entry is replaced; the check and position of the int write stay. The text is
    // 5 both times, so only the tag can make the hashes differ.
    store.SetString("k", "5");
    EXPECT_EQ(EncryptedPrefs::GetString("k", "none"), "none");
    EncryptedPrefs::SetString("k", "5000");
    // A float is checked by its floored thousandfold, so 5.0 also gives the text 5000 and again
    // just the tag differs.
    store.SetFloat("k", 5.0f);
    EXPECT_EQ(EncryptedPrefs::GetFloat("k", -1.0f), -1.0f);
}

TEST_F(EncryptedPrefsTest, FloatsThatDifferOnlyBelowTheThirdDecimalShareACheck) {
    struct Case {
        float tampered;
        bool passes;
    };
    // The value written, 2.0004, is checked as floor(2000.4) = 2000. 2.0009 and 2.0000 also floor
    // to 2000 and pass, while 2.0011 gives 2001 and 1.9999 gives 1999, so both fail. A passing
    // read returns the edited float.
    const Case cases[] = {{2.0009f, true}, {2.0000f, true}, {2.0011f, false}, {1.9999f, false}};
    for (const Case& c : cases) {
        EncryptedPrefs::SetFloat("multiplier", 2.0004f);
        store.SetFloat("multiplier", c.tampered);
        EXPECT_EQ(EncryptedPrefs::GetFloat("multiplier", -1.0f), c.passes ? c.tampered : -1.0f) << c.tampered;
    }
}

TEST_F(EncryptedPrefsTest, FloatChecksUseTheFlooredThousandfold) {
    struct Case {
        float value;
        const char* checkText;
    };
    // Flooring goes down and not towards zero: -0.0001 becomes -0.1 and then -1. The last value
    // becomes about 12345678, which has more than seven digits and so is written with an exponent.
    const Case cases[] = {{-0.0001f, "-1"}, {1.5f, "1500"}, {0.0f, "0"}, {12345.678f, "1.234568E+07"}};
    for (const Case& c : cases) {
        EncryptedPrefs::SetFloat("f", c.value);
        EXPECT_EQ(store.GetString("f_encryption_check"), ExpectedCheck("float", Position("f"), c.checkText)) << c.value;
        EXPECT_EQ(EncryptedPrefs::GetFloat("f", 99.0f), c.value) << "the stored float itself, not the floored figure";
    }
}

TEST_F(EncryptedPrefsTest, StringsIncludingTheEmptyOne) {
    EXPECT_EQ(EncryptedPrefs::GetString("never"), "");
    EncryptedPrefs::SetString("empty", "");
    // A stored empty string counts as a real value, so the default must not replace it.
    EXPECT_EQ(EncryptedPrefs::GetString("empty", "default"), "");
    // The literal is split before the e, since that letter is a hex digit and would otherwise be
    // read as part of the escape \x9f. The text is UTF-8 and has to come back byte for byte.
    EncryptedPrefs::SetString("name", "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    EXPECT_EQ(EncryptedPrefs::GetString("name", "default"), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
    EXPECT_EQ(store.GetString("name_encryption_check"),
              ExpectedCheck("string", Position("name"), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"));
}

TEST_F(EncryptedPrefsTest, NeverWrittenKeysGiveTheDefaults) {
    EXPECT_EQ(EncryptedPrefs::GetInt("never"), 0);
    EXPECT_EQ(EncryptedPrefs::GetInt("never", 4), 4);
    EXPECT_EQ(EncryptedPrefs::GetFloat("never"), 0.0f);
    EXPECT_EQ(EncryptedPrefs::GetFloat("never", 1.5f), 1.5f);
    EXPECT_EQ(EncryptedPrefs::GetString("never", "x"), "x");
    EXPECT_FALSE(EncryptedPrefs::HasKey("never"));
}

TEST_F(EncryptedPrefsTest, DeleteKeyRemovesAllThreeEntries) {
    EncryptedPrefs::SetInt("TimerRemain", 300);
    // This key begins with the whole name of the other one, so a delete that matched by prefix
    // would remove it too.
    EncryptedPrefs::SetInt("TimerRemainder", 5);
    EncryptedPrefs::DeleteKey("TimerRemain");
    for (const char* key : {"TimerRemain", "TimerRemain_encryption_check", "TimerRemain_used_key"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
    }
    EXPECT_EQ(EncryptedPrefs::GetInt("TimerRemain", 11), 11);
    EXPECT_EQ(EncryptedPrefs::GetInt("TimerRemainder"), 5);
}

TEST_F(EncryptedPrefsTest, EveryShortKeyGetsUsed) {
    std::set<int> positions;
    // A hundred writes make it very unlikely that one of the four positions is never drawn, and
    // each value must read back whichever position was used.
    for (int i = 0; i < 100; ++i) {
        EncryptedPrefs::SetInt("coins", i);
        positions.insert(Position("coins"));
        ASSERT_EQ(EncryptedPrefs::GetInt("coins", -1), i);
    }
    EXPECT_EQ(positions, (std::set<int>{0, 1, 2, 3}));
}

TEST(EncryptedPrefsBatching, AValueAndItsChecksAreWrittenInOneBatch) {
    RecordingStore store;
    engine::Random random;
    EncryptedPrefs::Bind(&store, &random, &Keys());
    EncryptedPrefs::SetInt("a", 1);
    EncryptedPrefs::SetFloat("b", 2.0f);
    EncryptedPrefs::SetString("c", "3");
    EncryptedPrefs::DeleteKey("a");
    // Unbound before the local store and random source go out of scope.
    EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
    // Three writes and one delete make four outermost batches, and the final depth of 0 shows that
    // each was closed.
    EXPECT_EQ(store.outermostBatches, 4);
    EXPECT_EQ(store.depthsOfChanges, std::set<int>{1}) << "no change outside its batch";
    EXPECT_EQ(store.depth, 0);
}

TEST(EncryptedPrefsOnSqlite, ChecksSurviveReopeningAndCatchEditsOfTheFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brellow-prefs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer; it
    // returns null on failure.
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const std::filesystem::path dir = pattern;
    const auto path = dir / "brellow.db";
    engine::Random random(5);
    {
        auto store = platform::OpenPreferenceStore(path);
        EncryptedPrefs::Bind(store.get(), &random, &Keys());
        EncryptedPrefs::SetString("AmountOfCoins", "1500");
        EncryptedPrefs::SetInt("HighScore", 120);
        EncryptedPrefs::SetFloat("speed", 12.5f);
        // Unbinding comes first because the store is destroyed at the end of this block, before
        // the file is opened again for the edit.
        EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
    }
    {
        platform::SqliteError error;
        auto db = platform::SqliteDatabase::Open(path, error);
        ASSERT_TRUE(db) << error.message;
        // Changes the value and leaves its check made for 120. The later read giving 7 and not 120
        // also proves that the statement matched a row.
        ASSERT_TRUE(db->Exec("UPDATE prefs SET value = 121 WHERE key = 'HighScore'"));
    }
    auto store = platform::OpenPreferenceStore(path);
    EncryptedPrefs::Bind(store.get(), &random, &Keys());
    EXPECT_EQ(EncryptedPrefs::GetString("AmountOfCoins", "0"), "1500");
    EXPECT_EQ(EncryptedPrefs::GetFloat("speed"), 12.5f);
    EXPECT_EQ(EncryptedPrefs::GetInt("HighScore", 7), 7);
    EncryptedPrefs::Bind(nullptr, nullptr, nullptr);
    // The store is released before its directory is deleted, so the file is no longer in use.
    store.reset();
    std::filesystem::remove_all(dir);
}

TEST(PrefsKeys, TheShippedTextsAreValidAndBadOnesAreNamed) {
    EXPECT_EQ(PrefsKeys::Defaults().Problem(), "");
    struct Case {
        PrefsKeys keys;
        const char* problem;
    };
    const PrefsKeys& good = PrefsKeys::Defaults();
    // Each row breaks one text, by length or by character: the second private key has the full 20
    // characters but ends in an underscore, and the last short key has five but contains a space.
    // The message names the position and quotes the text.
    const Case cases[] = {
        {{"short", good.keys}, "privateKey must be 20 letters or digits, got \"short\""},
        {{"Br3llowQx7Vm2Kp9Tz4_", good.keys}, "privateKey must be 20 letters or digits, got \"Br3llowQx7Vm2Kp9Tz4_\""},
        {{good.privateKey, {"h7Rk2", "Pq9sL", "3vXe", "mN4tZ"}}, "keys[2] must be 5 letters or digits, got \"3vXe\""},
        {{good.privateKey, {"h7Rk2", "Pq9sL", "3vXe8", "mN 4t"}}, "keys[3] must be 5 letters or digits, got \"mN 4t\""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.keys.Problem(), c.problem);
}

}  // namespace
