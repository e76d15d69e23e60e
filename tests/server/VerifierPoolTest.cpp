// The verifier pool when its workers misbehave: each is replaced, the pool
// goes on, and the score service answers 503 so the client retries.
#include "server/ServerRig.h"
#include "server/pool/VerifierPool.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <thread>

namespace server_test {
namespace {

using ::testing::HasSubstr;

/// A pool of /bin/sh workers running `script` (a stand-in that misbehaves as told).
server::VerifierPool ShellPool(const std::string& script, int workers = 1, int timeoutMs = 5'000) {
    // The whole script travels as the single argument after -c, so it may hold spaces, quotes and
    // semicolons without further quoting.
    return server::VerifierPool("/bin/sh", {"-c", script}, workers, std::chrono::milliseconds(timeoutMs));
}

TEST(VerifierPool, AWorkerThatDiesIsReplacedAndTheFailureNamed) {
    // `read length` takes one line of the request and then the shell exits, so the worker ends
    // after it was handed work but before any reply.
    auto pool = ShellPool("read length; exit 3");
    // The pool has a single worker, so the second and third calls can only run on a replacement.
    // One restart is expected for each failed call, which gives 3.
    for (int i = 0; i < 3; ++i) {
        server::VerifierFailure failure;
        EXPECT_FALSE(pool.Verify("setup\n", failure));
        EXPECT_THAT(failure.message, HasSubstr("died"));
    }
    EXPECT_EQ(pool.restarts(), 3);
}

TEST(VerifierPool, AWorkerThatHangsIsKilledAtTheTimeout) {
    // The script neither reads nor answers, so only the 200 ms limit can end the call. The 10 s
    // bound below leaves room for a slow machine, yet stays well under the 30 s sleep, so a pool
    // that waited for the script to finish would fail.
    auto pool = ShellPool("sleep 30", 1, 200);
    const auto start = std::chrono::steady_clock::now();
    server::VerifierFailure failure;
    EXPECT_FALSE(pool.Verify("setup\n", failure));
    EXPECT_THAT(failure.message, HasSubstr("longer than 200 ms"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(pool.restarts(), 1);
}

TEST(VerifierPool, AnAnswerThatIsNotAnAnswerIsRefused) {
    // The reply is well-formed JSON whose `error` is a number. The sleep after it keeps the worker
    // alive, so the failure comes from the reply's content and not from the worker's death.
    auto pool = ShellPool("read length; echo '{\"error\": 5}'; sleep 30");
    server::VerifierFailure failure;
    EXPECT_FALSE(pool.Verify("setup\n", failure));
    EXPECT_THAT(failure.message, HasSubstr("not an answer"));
}

TEST(VerifierPool, AProgramThatCannotStartIsNamed) {
    try {
        server::VerifierPool pool("/no/such/brellow-verifier", {}, 2, std::chrono::milliseconds(1000));
        // Reached only when the constructor returns, since a program that cannot be started has to
        // show up there and not at the first Verify.
        FAIL() << "a missing program started";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("/no/such/brellow-verifier"));
    }
}

TEST(VerifierPool, RealWorkersCheckReplaysSideBySide) {
    const RecordedRun& run = PerfectRun();
    server::VerifierPool pool(BRELLOW_VERIFIER_PATH, {"--data", std::string(BRELLOW_ASSET_DIR) + "/data"}, 3,
                              std::chrono::milliseconds(20'000));
    // The threads only count, and the checks run after the joins, so the counter must be atomic
    // but needs no other lock. Six clients share three workers, which makes calls compete for a
    // worker.
    std::atomic<int> reached = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < 6; ++i) {
        clients.emplace_back([&] {
            server::VerifierFailure failure;
            const auto answer = pool.Verify(run.replay, failure);
            if (answer && answer->error.empty() && answer->reported == std::vector<std::int64_t>{run.score}) ++reached;
        });
    }
    for (auto& client : clients) client.join();
    EXPECT_EQ(reached, 6);
    EXPECT_EQ(pool.restarts(), 0);
}

TEST(VerifierPool, TheServiceAnswers503WhenNoReplayCanBeChecked) {
    // Locals are destroyed in reverse order: the service goes before the pool and storage it was
    // given, and the folder goes last.
    testing_support::TempDir dir;
    server::SqliteStorage storage(dir / "scores.db");
    storage.Migrate();
    auto pool = ShellPool("read length; exit 3");
    server::ScoreService service(storage, pool, {});
    const auto issued = service.RegisterPlayer("127.0.0.1");
    const auto body = nlohmann::json::parse(issued.body);
    const std::string auth = "Bearer " + body["player"].get<std::string>() + ":" + body["secret"].get<std::string>();
    const auto reply = service.SubmitScore(
        auth, nlohmann::json{{"run", "run-0001"}, {"score", 1}, {"replay", "setup\n"}}.dump());
    EXPECT_EQ(reply.status, 503) << reply.body;
    EXPECT_THAT(reply.body, HasSubstr("try again later"));
    // The failed check must leave no run behind, so the client can send the same run id again.
    EXPECT_FALSE(storage.FindRun(body["player"].get<std::string>(), "run-0001"));
}

}  // namespace
}  // namespace server_test
