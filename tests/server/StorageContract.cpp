/*
 * Checks what a storage backend must keep to, whichever database is behind it: players, runs and
 * their receipts, board order, events, attempt counts, and threads writing at once. The setup
 * makes a backend from the test parameter and leaves each test a migrated storage on a fresh
 * database. Tests write through the storage, often by the two helpers that fill in the fields, and
 * compare the returned receipts with what separate queries then say. To prove that data lasts, a
 * test releases its storage and asks the same backend for another.
 */
#include "server/StorageContract.h"

#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

namespace server_test {
namespace {

using server::BoardRow;
using server::RunOutcome;
using ::testing::ElementsAre;
using ::testing::Field;

// Joins player and rank, as in "b#1", so one list comparison checks the order and the rank numbers
// together.
std::vector<std::string> PlayersOf(const std::vector<BoardRow>& rows) {
    std::vector<std::string> ids;
    for (const BoardRow& row : rows) ids.push_back(row.player + "#" + std::to_string(row.rank));
    return ids;
}

}  // namespace

void StorageContractTest::SetUp() {
    backend_ = GetParam().make();
    // An empty text means the backend can be used. Skipping returns from here, and googletest then
    // leaves out the test body, so nobody touches the storage_ that was not opened.
    if (const std::string why = backend_->Unavailable(); !why.empty()) GTEST_SKIP() << why;
    backend_->Fresh();
    storage_ = backend_->Open();
    storage_->Migrate();
}

// The fields are derived from the id, so a mixed-up row would show: "alpha" gets the name "Driver
// alph" and the salt "salt-alpha". An id shorter than four characters is used whole.
server::StoredPlayer StorageContractTest::AddPlayer(server::Storage& storage, const std::string& id) {
    server::StoredPlayer player{id, "Driver " + id.substr(0, 4), "salt-" + id, "hash-" + id, 1000};
    EXPECT_TRUE(storage.CreatePlayer(player)) << id;
    return player;
}

// The digest is made of run and score, so the same call twice looks like a retry, while another
// score under the same run id gives another digest. The replay key holds player and run, so two
// players using this helper do not claim each other's replay.
server::RecordedRun StorageContractTest::Record(server::Storage& storage, const std::string& player,
                                                const std::string& run, std::int64_t score) {
    return storage.RecordRun({player, run, score, run + ":" + std::to_string(score), 5000, player + "/" + run});
}

TEST_P(StorageContractTest, MigratesOnceAndKeepsDataAcrossReopening) {
    EXPECT_EQ(storage_->SchemaVersion(), server::kStorageSchemaVersion);
    storage_->Migrate();  // up to date: nothing to do, nothing lost
    AddPlayer(*storage_, "alpha");
    Record(*storage_, "alpha", "run-1", 420);
    storage_->AppendEvents("alpha", {{R"({"event":"x"})"}}, 7);

    // The first storage is gone before the second opens, so whatever the second finds must have
    // been kept in the database.
    storage_.reset();
    auto reopened = backend_->Open();
    EXPECT_EQ(reopened->SchemaVersion(), server::kStorageSchemaVersion);
    reopened->Migrate();
    ASSERT_TRUE(reopened->FindPlayer("alpha"));
    EXPECT_EQ(reopened->BestScore("alpha"), 420);
    EXPECT_EQ(reopened->EventCount(), 1);
    EXPECT_NO_THROW(reopened->Ping());
}

TEST_P(StorageContractTest, AnEmptyDatabaseHasSchemaVersionZero) {
    // The setup has already migrated its own database, so a second, untouched one is needed to see
    // version zero.
    backend_->Fresh();
    auto empty = backend_->Open();
    EXPECT_EQ(empty->SchemaVersion(), 0);
    empty->Migrate();
    EXPECT_EQ(empty->SchemaVersion(), server::kStorageSchemaVersion);
}

TEST_P(StorageContractTest, PlayersAreFoundByIdAndAnIdIsTakenOnce) {
    const auto alpha = AddPlayer(*storage_, "alpha");
    const auto found = storage_->FindPlayer("alpha");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, alpha.name);
    EXPECT_EQ(found->secretSalt, alpha.secretSalt);
    EXPECT_EQ(found->secretHash, alpha.secretHash);
    EXPECT_EQ(found->createdAtMs, alpha.createdAtMs);

    // The copy differs in the hash alone, so reading the hash back shows whether the refused call
    // overwrote the first row.
    server::StoredPlayer again = alpha;
    again.secretHash = "another";
    EXPECT_FALSE(storage_->CreatePlayer(again));
    EXPECT_EQ(storage_->FindPlayer("alpha")->secretHash, alpha.secretHash);
    EXPECT_FALSE(storage_->FindPlayer("beta"));
    // Ids are case-sensitive; a backend whose text comparison ignores case would fail here.
    EXPECT_FALSE(storage_->FindPlayer("ALPHA"));
}

TEST_P(StorageContractTest, ClientTextIsKeptAsTextNeverAsSql) {
    // Pasted into a statement, the id would close its string and drop a table, and the run would
    // turn a condition into one that is true for each row.
    const std::string id = "x'); DROP TABLE players; --";
    const std::string run = "r' OR '1'='1";
    AddPlayer(*storage_, id);
    AddPlayer(*storage_, "bystander");
    EXPECT_EQ(Record(*storage_, id, run, 10).outcome, RunOutcome::Recorded);
    storage_->AppendEvents(id, {{"{\"q\":\"'; DELETE FROM events; --\"}"}}, 1);
    EXPECT_TRUE(storage_->FindPlayer("bystander"));
    EXPECT_TRUE(storage_->FindRun(id, run));
    // "r" is the part of the run id before its quote, so a run id cut off there would be found
    // under it.
    EXPECT_FALSE(storage_->FindRun(id, "r"));
    EXPECT_EQ(storage_->EventCount(), 1);
    EXPECT_EQ(storage_->RecentEvents(id, 5).at(0).line, "{\"q\":\"'; DELETE FROM events; --\"}");
}

TEST_P(StorageContractTest, ARetryIsRepeatedAndADifferentRunUnderTheSameIdConflicts) {
    AddPlayer(*storage_, "alpha");
    AddPlayer(*storage_, "beta");
    const auto first = Record(*storage_, "alpha", "run-1", 300);
    ASSERT_EQ(first.outcome, RunOutcome::Recorded);
    EXPECT_EQ(first.receipt.rank, 1);
    EXPECT_EQ(first.receipt.best, 300);

    // Beta's 900 moves alpha to rank 2 on the board. A receipt worked out anew at the retry would
    // say 2; the kept one says 1.
    Record(*storage_, "beta", "run-b", 900);  // alpha is second now
    const auto retry = Record(*storage_, "alpha", "run-1", 300);
    EXPECT_EQ(retry.outcome, RunOutcome::Repeated);
    EXPECT_EQ(retry.receipt.rank, 1) << "a retry answers what the first acceptance answered";
    EXPECT_EQ(retry.receipt.best, 300);

    // The digest is now "run-1:5000" against the kept "run-1:300", hence the conflict. The receipt
    // that comes back is the kept one, with 300.
    const auto forged = Record(*storage_, "alpha", "run-1", 5000);
    EXPECT_EQ(forged.outcome, RunOutcome::Conflict);
    EXPECT_EQ(forged.receipt.score, 300);
    EXPECT_EQ(storage_->BestScore("alpha"), 300);

    // Run ids belong to their player.
    EXPECT_EQ(Record(*storage_, "beta", "run-1", 100).outcome, RunOutcome::Recorded);
    const auto receipt = storage_->FindRun("alpha", "run-1");
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->digest, "run-1:300");
    EXPECT_FALSE(storage_->FindRun("alpha", "run-b"));
}

TEST_P(StorageContractTest, AReplayCountsOnlyForThePlayerItWasFirstKeptFor) {
    AddPlayer(*storage_, "alpha");
    AddPlayer(*storage_, "beta");
    // Unlike Record, this lets the test choose the replay key apart from player and run, which is
    // what the ownership rule turns on.
    const auto keep = [&](const std::string& player, const std::string& run, std::int64_t score, const std::string& replay) {
        return storage_->RecordRun({player, run, score, run + ":" + std::to_string(score), 5000, replay}).outcome;
    };
    ASSERT_EQ(keep("alpha", "run-a1", 700, "replay-1"), RunOutcome::Recorded);
    // Beta resends alpha's replay: nothing of it is kept, not even the run id.
    EXPECT_EQ(keep("beta", "run-b1", 700, "replay-1"), RunOutcome::ReplayTaken);
    // A refused replay must leave no trace: a run or best score written before the refusal would
    // show in these three checks.
    EXPECT_FALSE(storage_->FindRun("beta", "run-b1"));
    EXPECT_FALSE(storage_->BestScore("beta"));
    EXPECT_EQ(storage_->TotalOnBoard(), 1);
    // Beta's own replays go on, under the same run id too; alpha may resend its own.
    EXPECT_EQ(keep("beta", "run-b1", 500, "replay-2"), RunOutcome::Recorded);
    // A new run id with alpha's own replay is a new run, not a repeat: repeats go by run id.
    EXPECT_EQ(keep("alpha", "run-a2", 700, "replay-1"), RunOutcome::Recorded);
    // Beta owns replay-2 by now, so alpha's 800 is refused and its best stays at 700.
    EXPECT_EQ(keep("alpha", "run-a3", 800, "replay-2"), RunOutcome::ReplayTaken);
    EXPECT_EQ(storage_->BestScore("alpha"), 700);
    EXPECT_EQ(storage_->BestScore("beta"), 500);
    // A retry of a kept run is still a retry.
    EXPECT_EQ(keep("alpha", "run-a1", 700, "replay-1"), RunOutcome::Repeated);
    storage_.reset();
    auto reopened = backend_->Open();
    reopened->Migrate();
    EXPECT_EQ(reopened->RecordRun({"beta", "run-b9", 700, "run-b9:700", 6000, "replay-1"}).outcome,
              RunOutcome::ReplayTaken)
        << "the owner outlives a reopening";
}

// Eight players send the same ten replays, 80 calls in all. Each replay may be recorded for one
// player and must be refused to the other seven, which gives 10 recorded and 70 taken, whoever
// comes first.
TEST_P(StorageContractTest, OneReplaySentByTwoPlayersAtOnceCountsForOne) {
    constexpr int kPlayers = 8;
    for (int p = 0; p < kPlayers; ++p) AddPlayer(*storage_, "p" + std::to_string(p));
    std::atomic<int> recorded = 0;
    std::atomic<int> taken = 0;
    std::vector<std::thread> threads;
    for (int p = 0; p < kPlayers; ++p) {
        // p is captured by value because the loop changes it while threads run. The rest may be
        // captured by reference, since the threads are joined before those variables go away.
        threads.emplace_back([&, p] {
            for (int r = 0; r < 10; ++r) {
                const std::string run = "run-" + std::to_string(r);
                const auto answer =
                    storage_->RecordRun({"p" + std::to_string(p), run, 100 + r, run, 5000, "shared-" + std::to_string(r)});
                (answer.outcome == RunOutcome::Recorded ? recorded : taken)++;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(recorded, 10);
    EXPECT_EQ(taken, 10 * (kPlayers - 1));
    // Counts again from the stored rows: a refused call that still left its run behind would push
    // this above 10.
    std::int64_t runsKept = 0;
    for (int p = 0; p < kPlayers; ++p) {
        for (int r = 0; r < 10; ++r) runsKept += storage_->FindRun("p" + std::to_string(p), "run-" + std::to_string(r)) ? 1 : 0;
    }
    EXPECT_EQ(runsKept, 10);
}

TEST_P(StorageContractTest, TheBestScoreOnlyRises) {
    AddPlayer(*storage_, "alpha");
    // A player without a run has no best score at all, which is not the same as a best of 0.
    EXPECT_FALSE(storage_->BestScore("alpha"));
    EXPECT_EQ(Record(*storage_, "alpha", "a", 500).receipt.best, 500);
    // The receipt carries both numbers: the score of this run, 200, and the best so far, still
    // 500.
    const auto lower = Record(*storage_, "alpha", "b", 200);
    EXPECT_EQ(lower.receipt.score, 200);
    EXPECT_EQ(lower.receipt.best, 500);
    EXPECT_EQ(Record(*storage_, "alpha", "c", 501).receipt.best, 501);
    EXPECT_EQ(storage_->BestScore("alpha"), 501);
    EXPECT_EQ(storage_->TotalOnBoard(), 1) << "the board counts players, not runs";
}

TEST_P(StorageContractTest, TheBoardRanksBestScoresHigherFirstAndTiesByEarlierAcceptance) {
    // The runs below leave these bests: b 300, d 300, c 250, f 200, a 100, e 50, g 10. The player
    // "idle" is registered but never records a run, so it stays off the board and the total is 7.
    for (const char* id : {"a", "b", "c", "d", "e", "f", "g", "idle"}) AddPlayer(*storage_, id);
    // Accepted in this order.
    Record(*storage_, "a", "1", 100);
    Record(*storage_, "b", "1", 300);
    Record(*storage_, "c", "1", 200);
    Record(*storage_, "d", "1", 300);  // ties b, accepted later: behind b
    Record(*storage_, "e", "1", 50);
    Record(*storage_, "f", "1", 200);
    Record(*storage_, "g", "1", 10);
    Record(*storage_, "b", "2", 300);  // equalling one's own best keeps one's place
    Record(*storage_, "c", "2", 250);

    EXPECT_THAT(PlayersOf(storage_->Top(100)), ElementsAre("b#1", "d#2", "c#3", "f#4", "a#5", "e#6", "g#7"));
    EXPECT_THAT(PlayersOf(storage_->Top(2)), ElementsAre("b#1", "d#2"));
    EXPECT_EQ(storage_->Top(2).at(0).score, 300);
    EXPECT_EQ(storage_->Top(2).at(0).name, "Driver b");
    EXPECT_EQ(storage_->TotalOnBoard(), 7);

    struct Case {
        const char* player;
        std::int64_t rank;
        std::vector<std::string> around;
    };
    // Around with 2 gives up to two rows on each side of the player, cut off at the ends of the
    // board: f at rank 4 gets five rows, d at rank 2 has one row above and gets four, and b and g
    // at the ends get three.
    const std::vector<Case> cases = {
        {"b", 1, {"b#1", "d#2", "c#3"}},
        {"d", 2, {"b#1", "d#2", "c#3", "f#4"}},
        {"f", 4, {"d#2", "c#3", "f#4", "a#5", "e#6"}},
        {"e", 6, {"f#4", "a#5", "e#6", "g#7"}},
        {"g", 7, {"a#5", "e#6", "g#7"}},
    };
    for (const Case& c : cases) {
        const auto row = storage_->Rank(c.player);
        ASSERT_TRUE(row) << c.player;
        EXPECT_EQ(row->rank, c.rank) << c.player;
        EXPECT_EQ(PlayersOf(storage_->Around(c.player, 2)), c.around) << c.player;
    }
    // A registered player without a run and an unknown player are answered alike: no rank.
    EXPECT_FALSE(storage_->Rank("idle"));
    EXPECT_TRUE(storage_->Around("idle", 2).empty());
    EXPECT_FALSE(storage_->Rank("nobody"));
    // With no neighbours asked for, the player's own row remains.
    EXPECT_THAT(PlayersOf(storage_->Around("c", 0)), ElementsAre("c#3"));
}

TEST_P(StorageContractTest, ReceiptsNameTheRankRightAfterAcceptance) {
    AddPlayer(*storage_, "a");
    AddPlayer(*storage_, "b");
    EXPECT_EQ(Record(*storage_, "a", "1", 100).receipt.rank, 1);
    EXPECT_EQ(Record(*storage_, "b", "1", 50).receipt.rank, 2);
    EXPECT_EQ(Record(*storage_, "b", "2", 100).receipt.rank, 2) << "a tie goes to the earlier acceptance";
    EXPECT_EQ(Record(*storage_, "b", "3", 101).receipt.rank, 1);
    // The receipt told a rank 1 when its run was accepted. Rank follows the board as it is now,
    // where b's 101 has passed a's 100.
    EXPECT_EQ(storage_->Rank("a")->rank, 2);
}

TEST_P(StorageContractTest, EventsAreKeptInBatchesPerPlayer) {
    AddPlayer(*storage_, "a");
    AddPlayer(*storage_, "b");
    storage_->AppendEvents("a", {{R"({"n":1})"}, {R"({"n":2})"}, {R"({"n":3})"}}, 10);
    storage_->AppendEvents("b", {{R"({"n":"b"})"}}, 11);
    // An empty batch is accepted and adds nothing, so the count stays at 3 + 1 = 4.
    storage_->AppendEvents("a", {}, 12);
    EXPECT_EQ(storage_->EventCount(), 4);
    // The newest come first, and the limit keeps 3 and 2. All three lines of the batch were
    // appended with the same 10, so that number cannot decide their order.
    const auto recent = storage_->RecentEvents("a", 2);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].line, R"({"n":3})");
    EXPECT_EQ(recent[1].line, R"({"n":2})");
    EXPECT_EQ(storage_->RecentEvents("b", 10).size(), 1u);
}

TEST_P(StorageContractTest, AttemptsAreCountedWithinTheirWindowPerPlayer) {
    const std::int64_t minute = 60'000;
    struct Step {
        const char* player;
        std::int64_t at;
        std::int64_t expected;
    };
    // Each attempt counts itself, and the window leaves out its old end. At 60999 it reaches back
    // to just after 999, so the attempt at 1000 still counts and the answer is 3. At 62000 the
    // attempts left are 60999, 61000 and 62000. At 200000 each player has the new one alone.
    const std::vector<Step> steps = {
        {"a", 1'000, 1}, {"a", 2'000, 2},  {"b", 2'000, 1},  {"a", 60'999, 3},
        {"a", 61'000, 3},  // the attempt at 1000 has left (61000 - 60000, 61000]
        {"a", 62'000, 3},  // and the one at 2000
        {"a", 200'000, 1}, {"b", 200'000, 1},
    };
    // The steps must run in this order, since each call adds an attempt that later ones count.
    for (const Step& step : steps)
        EXPECT_EQ(storage_->NoteAttempt(step.player, step.at, minute), step.expected) << step.player << " at " << step.at;
}

// Eight threads send the same 20 runs for one player, 160 calls in all. One call per run is
// recorded and the other seven are repeats, giving 20 and 140.
TEST_P(StorageContractTest, TheSameRunSentAtOnceIsKeptOnce) {
    AddPlayer(*storage_, "a");
    constexpr int kThreads = 8;
    std::atomic<int> recorded = 0;
    std::atomic<int> repeated = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int run = 0; run < 20; ++run) {
                const auto answer = Record(*storage_, "a", "run-" + std::to_string(run), 100 + run);
                (answer.outcome == RunOutcome::Recorded ? recorded : repeated)++;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(recorded, 20);
    EXPECT_EQ(repeated, 20 * (kThreads - 1));
    // The highest score sent is that of the last run, 100 + 19.
    EXPECT_EQ(storage_->BestScore("a"), 119);
}

TEST_P(StorageContractTest, ManyPlayersAtOnceAllReachTheBoard) {
    constexpr int kThreads = 6;
    constexpr int kPlayersEach = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPlayersEach; ++i) {
                const std::string id = "p" + std::to_string(t) + "-" + std::to_string(i);
                AddPlayer(*storage_, id);
                // No two players get the same score, because i stays below 1000, so the final
                // order does not depend on which thread is faster.
                Record(*storage_, id, "r", t * 1000 + i);
                (void)storage_->Top(10);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(storage_->TotalOnBoard(), kThreads * kPlayersEach);
    const auto top = storage_->Top(3);
    ASSERT_EQ(top.size(), 3u);
    // The top score is 5 * 1000 + 14 = 5014, from the last thread's last player.
    EXPECT_EQ(top[0].player, "p5-14");
    // p0-0 scored 0 and comes last of 6 * 15 = 90: a score of zero still earns a place on the
    // board.
    EXPECT_EQ(storage_->Rank("p0-0")->rank, kThreads * kPlayersEach);
}

}  // namespace server_test
