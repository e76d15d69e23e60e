// The score server's client against a tiny server on a loopback port (the
// same contract): registration once, the queue in the storage before any
// sending, final answers that remove a run, failures that keep it and wait
// longer, a lost answer resent under the same run id, a restart that goes on
// with the stored player and queue, and a secret that never reaches the log.
#include "platform/http/HttplibClient.h"
#include "platform/headless/SimulatedClock.h"
#include "platform/services/ScoreServerClient.h"

#include "platform/support/FakeLocalStorage.h"
#include "platform/support/FakeScoreServer.h"
#include "platform/support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using testing_support::FakeLocalStorage;
using testing_support::FakeScoreServer;

// StoredQueue and the seeded test look the entry up under this key, so it must be the one the
// client is given.
constexpr const char* kEntry = "brellow~scoreserver";

struct Client {
    Client(FakeLocalStorage& storage, const std::string& url, platform::SimulatedClock& clock)
        : http(url, 1.0), client(http, storage.Entry(kEntry), clock) {}
    // Declared before the client because members are built in declaration order and the client's
    // constructor takes this object.
    platform::HttplibClient http;
    platform::ScoreServerClient client;

    /// Updates as a game's frames would until `done`, for at most a few real seconds.
    bool UpdateUntil(const std::function<bool()>& done) {
        // The deadline uses real time because the server answers over a real socket, while the
        // client's retry waits follow the simulated clock. A condition that never comes true
        // returns false after five seconds, so the test fails instead of hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            client.Update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    /// Updates for a while with no time passing on the game's clock.
    void UpdateFor(std::chrono::milliseconds real) {
        // Used to show that something does not happen: the client gets many chances to send, while
        // its own clock stands still and no retry wait can run out.
        const auto end = std::chrono::steady_clock::now() + real;
        while (std::chrono::steady_clock::now() < end) {
            client.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

/// The runs the storage holds in its queue.
std::size_t StoredQueue(const FakeLocalStorage& storage) {
    const auto it = storage.items.find(kEntry);
    // No entry counts as an empty queue, and so does an entry without a "queue" key.
    if (it == storage.items.end()) return 0;
    return nlohmann::json::parse(it->second, nullptr, false).value("queue", nlohmann::json::array()).size();
}

// A fixed start time makes the retry waits repeatable; time moves on only when a test calls
// Advance.
platform::SimulatedClock Clock() { return platform::SimulatedClock({2026, 5, 1, 12, 0, 0}); }

TEST(ScoreServerClient, RegistersOnceSendsEachRunOnceAndReadsTheBoard) {
    FakeScoreServer server;
    FakeLocalStorage storage;
    auto clock = Clock();
    Client c(storage, server.url(), clock);
    // There is no Update between this Submit and the check below, so the run must be written to
    // the storage by Submit itself.
    c.client.Submit(120, "setup\nstart\ndump\n");
    // Stored before anything is sent.
    EXPECT_EQ(StoredQueue(storage), 1u);
    c.client.Submit(340, "setup\nstart\nstep 0.02\ndump\n");
    // Both conditions are needed: an empty queue says that the runs were answered, not that the
    // board has been read yet.
    ASSERT_TRUE(c.UpdateUntil([&] { return c.client.queued() == 0 && c.client.board().loaded; }));
    EXPECT_EQ(server.registrations, 1);
    ASSERT_EQ(server.scores().size(), 2u);
    EXPECT_EQ(server.scores()[0].score, 120);
    EXPECT_EQ(server.scores()[1].replay, "setup\nstart\nstep 0.02\ndump\n");
    EXPECT_NE(server.scores()[0].run, server.scores()[1].run);
    EXPECT_EQ(server.scoreRequests, 2);
    EXPECT_EQ(StoredQueue(storage), 0u);
    EXPECT_EQ(c.client.board().yourRank, 1);
    EXPECT_EQ(c.client.board().yourScore, 340);
    // Two runs from one player fill a single row, with the better score of 340.
    ASSERT_EQ(c.client.board().top.size(), 1u);
    EXPECT_TRUE(c.client.board().top[0].you);
}

TEST(ScoreServerClient, WithNoServerTheRunStaysStoredAndGoesWhenTheServerComesBack) {
    int port = 0;
    { port = FakeScoreServer().port(); }  // a port with nobody listening now
    FakeLocalStorage storage;
    auto clock = Clock();
    {
        Client c(storage, "http://127.0.0.1:" + std::to_string(port), clock);
        c.client.Submit(75, "replay");
        c.UpdateFor(std::chrono::milliseconds(300));
        EXPECT_EQ(c.client.queued(), 1u);
    }
    // The game closed offline: the run is in the storage, with nothing else lost.
    EXPECT_EQ(StoredQueue(storage), 1u);
    // The server takes the same port as before, so the address the first client tried is now live;
    // the next line makes sure that it really got that port.
    FakeScoreServer server(port);
    ASSERT_EQ(server.port(), port);
    // No Submit follows: the run comes from the stored queue alone. The clock has not moved
    // either, so the wait begun by the first client does not hold up the new one.
    Client c(storage, server.url(), clock);
    ASSERT_TRUE(c.UpdateUntil([&] { return c.client.queued() == 0; }));
    ASSERT_EQ(server.scores().size(), 1u);
    EXPECT_EQ(server.scores()[0].score, 75);
    EXPECT_EQ(StoredQueue(storage), 0u);
}

TEST(ScoreServerClient, FailuresKeepTheRunAndWaitLongerFinalAnswersRemoveIt) {
    struct Case {
        const char* name;
        // The values are the HTTP status, the Retry-After seconds with -1 for none, and whether
        // the server stores the score before it fails.
        FakeScoreServer::Failure failure;
        bool final;
        double firstWait;  // game seconds before the run is sent again
    };
    const Case cases[] = {
        {"server error", {503, -1, false}, false, platform::ScoreServerClient::kFirstRetrySeconds},
        {"too many, with Retry-After", {429, 30, false}, false, 30},
        {"an answer lost after the score was stored", {502, -1, true}, false, platform::ScoreServerClient::kFirstRetrySeconds},
        {"not a valid run", {422, -1, false}, true, 0},
        {"another run under the same id", {409, -1, false}, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FakeScoreServer server;
        FakeLocalStorage storage;
        auto clock = Clock();
        Client c(storage, server.url(), clock);
        // Registration is finished before the run is submitted, so the wait measured below is the
        // one that follows the failed run.
        ASSERT_TRUE(c.UpdateUntil([&] { return c.client.registered() && !c.client.busy(); }));
        server.FailNext(1, k.failure);
        c.client.Submit(500, "replay");
        ASSERT_TRUE(c.UpdateUntil([&] { return server.scoreRequests == 1 && !c.client.busy(); }));
        if (k.final) {
            EXPECT_EQ(c.client.queued(), 0u);
            EXPECT_EQ(StoredQueue(storage), 0u);
            // The clock is not advanced here because a final answer leaves nothing in the queue to
            // retry.
            c.UpdateFor(std::chrono::milliseconds(50));
            EXPECT_EQ(server.scoreRequests, 1) << "a final answer is never asked again";
            continue;
        }
        EXPECT_EQ(StoredQueue(storage), 1u);
        // The clock counts in microseconds. For a wait of 30 s this stops at 29.9 s, where nothing
        // may be sent; the later step of 0.2 s reaches 30.1 s and releases the run.
        clock.Advance(static_cast<std::int64_t>(k.firstWait * 1e6) - 100'000);
        c.UpdateFor(std::chrono::milliseconds(50));
        EXPECT_EQ(server.scoreRequests, 1) << "not sent again before the wait is over";
        clock.Advance(200'000);
        ASSERT_TRUE(c.UpdateUntil([&] { return c.client.queued() == 0; }));
        EXPECT_EQ(server.scoreRequests, 2);
        // In the lost-answer case the server had stored the score before the first failure, so the
        // second request must be recognised by its run id and not add another entry.
        ASSERT_EQ(server.scores().size(), 1u) << "counted once";
    }
}

TEST(ScoreServerClient, TheWaitDoublesUpToItsLongest) {
    FakeScoreServer server;
    FakeLocalStorage storage;
    auto clock = Clock();
    Client c(storage, server.url(), clock);
    ASSERT_TRUE(c.UpdateUntil([&] { return c.client.registered() && !c.client.busy(); }));
    // Enough failures to outlast the ten attempts below, so the wait is never reset by a success.
    server.FailNext(100, {500, -1, false});
    c.client.Submit(10, "replay");
    double wait = platform::ScoreServerClient::kFirstRetrySeconds;
    for (int attempt = 1; attempt <= 10; ++attempt) {
        ASSERT_TRUE(c.UpdateUntil([&] { return server.scoreRequests == attempt && !c.client.busy(); })) << attempt;
        // Stops 10 ms short of the expected wait, then goes 10 ms past it. The clock stands still
        // while the next attempt is made, so these margins do not add up from one attempt to the
        // next.
        clock.Advance(static_cast<std::int64_t>(wait * 1e6) - 10'000);
        c.UpdateFor(std::chrono::milliseconds(20));
        EXPECT_EQ(server.scoreRequests, attempt) << "attempt " << attempt << " waits " << wait << " s";
        clock.Advance(20'000);
        // Mirrors the rule expected of the client: each failure doubles the wait until
        // kLongestRetrySeconds caps it, after which it stays the same.
        wait = std::min(wait * 2, platform::ScoreServerClient::kLongestRetrySeconds);
    }
    EXPECT_EQ(c.client.queued(), 1u);
}

TEST(ScoreServerClient, ARestartGoesOnWithTheStoredPlayerAndNeverLogsTheSecret) {
    // Created first, so that the output of both sessions is captured, including the registration
    // that produces the secret.
    testing_support::LogCapture log;
    FakeScoreServer server;
    FakeLocalStorage storage;
    auto clock = Clock();
    {
        Client c(storage, server.url(), clock);
        // The failure keeps "first" in the queue when the first client goes away. Without it the
        // second client would have no stored run to send, and the order could not be checked.
        server.FailNext(1, {503, -1, false});
        c.client.Submit(1, "first");
        ASSERT_TRUE(c.UpdateUntil([&] { return server.scoreRequests == 1 && !c.client.busy(); }));
    }
    Client c(storage, server.url(), clock);
    // The new run joins behind the one loaded from the storage, which is why "first" reaches the
    // server ahead of "second".
    c.client.Submit(2, "second");
    ASSERT_TRUE(c.UpdateUntil([&] { return c.client.queued() == 0; }));
    EXPECT_EQ(server.registrations, 1) << "the stored player, not a new one";
    ASSERT_EQ(server.scores().size(), 2u);
    EXPECT_EQ(server.scores()[0].replay, "first") << "in the order played";
    // The secret is taken as the part after the first colon of the authorization the server
    // received.
    const std::string secret = server.authorizations().back().substr(server.authorizations().back().find(':') + 1);
    // An empty string is found in any text, so the search below would mean nothing with an empty
    // secret.
    ASSERT_FALSE(secret.empty());
    for (const auto& line : log.lines) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST(ScoreServerClient, APlayerTheServerForgotIsRegisteredAgainAndTheRunSent) {
    FakeScoreServer server;
    FakeLocalStorage storage;
    // The storage starts with a player this server has never registered and with one queued run,
    // as if the server had lost its data.
    storage.items[kEntry] = R"({"player":"gone","secret":"old","name":"Driver go","queue":[{"run":"r1234567","score":9,"replay":"x"}]})";
    auto clock = Clock();
    Client c(storage, server.url(), clock);
    ASSERT_TRUE(c.UpdateUntil([&] { return server.scoreRequests == 1 && !c.client.busy(); }));
    // The first attempt, made as the old player, is refused and the run stays queued, so the first
    // retry wait has to pass before it goes out again.
    clock.Advance(static_cast<std::int64_t>(platform::ScoreServerClient::kFirstRetrySeconds * 1e6));
    ASSERT_TRUE(c.UpdateUntil([&] { return c.client.queued() == 0; }));
    EXPECT_EQ(server.registrations, 1);
    ASSERT_EQ(server.scores().size(), 1u);
    // The run keeps its stored id although it is now sent by a newly registered player.
    EXPECT_EQ(server.scores()[0].run, "r1234567");
}

}  // namespace
