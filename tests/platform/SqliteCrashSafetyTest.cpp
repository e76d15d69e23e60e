// A writer process is killed at random instants, again and again; after
// each kill the reopened store must hold, for every key, a value that was
// really written, and each batch wholly or not at all.
#include "engine/Random.h"
#include "platform/sqlite/OpenPreferenceStore.h"
#include "platform/support/LogCapture.h"
#include "platform/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Round i writes "counter" = i, then "label", then one batch of four changes.
[[noreturn]] void WriteForever(const std::filesystem::path& path, int first) {
    auto store = platform::OpenPreferenceStore(path);
    for (int i = first;; ++i) {
        store->SetInt("counter", i);
        store->SetString("label", "label-" + std::to_string(i));
        engine::PreferenceBatch batch(*store);
        store->SetInt("a", i);
        store->SetFloat("b", static_cast<float>(i) * 0.5f);
        store->SetString("c", "c-" + std::to_string(i));
        if (i % 2 == 1) {
            store->SetInt("d", i);
        } else {
            store->DeleteKey("d");
        }
    }
}

// What the last check found; -1 for a key not yet written.
struct Seen {
    int counter = -1;
    int label = -1;
    int batch = -1;
};

int LabelNumber(const std::string& label) {
    const std::string prefix = "label-";
    EXPECT_EQ(label.rfind(prefix, 0), 0u) << label;
    return label.size() > prefix.size() ? std::stoi(label.substr(prefix.size())) : -1;
}

// Each key holds a value of the round the writer was in when killed, or of
// the one before, or what it held at the last check when the new writer
// had not reached it yet.
bool Plausible(int value, int counter, int before) {
    return value == counter || value == counter - 1 || value == before;
}

Seen CheckSurvivors(engine::PreferenceStore& store, const Seen& before) {
    Seen now;
    now.counter = store.GetInt("counter", -1);
    EXPECT_GE(now.counter, before.counter) << "a committed counter went back";
    if (store.HasKey("label")) now.label = LabelNumber(store.GetString("label"));
    EXPECT_TRUE(Plausible(now.label, now.counter, before.label))
        << "label " << now.label << " with counter " << now.counter;
    EXPECT_GE(now.label, before.label);

    if (!store.HasKey("a")) {
        EXPECT_EQ(before.batch, -1) << "a committed batch vanished";
        return now;
    }
    const int a = store.GetInt("a", -1);
    now.batch = a;
    EXPECT_TRUE(Plausible(a, now.counter, before.batch)) << "batch " << a << " with counter " << now.counter;
    EXPECT_GE(a, before.batch);
    // The batch is whole: every change of round `a` and nothing else.
    EXPECT_EQ(store.GetFloat("b"), static_cast<float>(a) * 0.5f) << "batch " << a;
    EXPECT_EQ(store.GetString("c"), "c-" + std::to_string(a)) << "batch " << a;
    EXPECT_EQ(store.HasKey("d"), a % 2 == 1) << "batch " << a;
    EXPECT_EQ(store.GetInt("d", a % 2 == 1 ? -1 : a), a) << "batch " << a;
    return now;
}

TEST(SqliteCrashSafety, AWriterKilledAtAnyInstantLeavesOnlyWhatItWrote) {
    testing_support::TempDir dir;
    const auto path = dir / "brellow.db";
    testing_support::LogCapture log;
    engine::Random random(20261223);
    Seen seen;
    for (int round = 0; round < 60 && !HasFailure(); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriteForever(path, seen.counter + 1);

        usleep(static_cast<useconds_t>(random.Range(0, 12000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";

        platform::PreferenceStoreStatus opened;
        auto store = platform::OpenPreferenceStore(path, &opened);
        ASSERT_TRUE(opened.persistent) << opened.message;
        ASSERT_TRUE(opened.movedAside.empty()) << opened.message;
        seen = CheckSurvivors(*store, seen);
    }
    EXPECT_GT(seen.batch, 0) << "the writer never got going";
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
