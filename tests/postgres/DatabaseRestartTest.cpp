// The database restarted under load, as an operator or a crash does it:
// two server instances on one PostgreSQL database, clients registering and
// submitting verified runs, the database killed and started again between
// their requests. No score the server accepted is lost, and every client
// that met the outage gets through by retrying.
#include "OnTestPostgres.h"
#include "server/ServerRig.h"
#include "server/storage/PostgresStorage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace server_test {
namespace {

constexpr int kClients = 6;
constexpr int kRunsEach = 5;

struct Accepted {
    std::string player;
    std::string run;
    std::int64_t score = 0;
};

/// What a client does with a refused request (no answer, 5xx): waits and sends the same again.
template <typename Request>
httplib::Result UntilAnswered(Request&& request, std::atomic<int>& refusals) {
    for (int attempt = 0;; ++attempt) {
        httplib::Result result = request();
        if ((result && result->status < 500) || attempt == 200) return result;
        ++refusals;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

class DatabaseRestart : public testing_support::OnTestPostgres {};

TEST_F(DatabaseRestart, NoAcceptedScoreIsLostAndClientsRetryThrough) {
    // A replay counts for one player only: each client plays its own run.
    std::vector<const RecordedRun*> runs;
    for (int c = 0; c < kClients; ++c) runs.push_back(&PerfectRun(c + 1));
    const std::string database = FreshDatabase();
    server::ServiceLimits limits;
    limits.runsPerWindow = 1000;  // retries count as attempts
    const auto storage = [&] {
        auto postgres = std::make_unique<server::PostgresStorage>(database, 4);
        postgres->Migrate();
        return postgres;
    };
    ServerRig first(limits, 2, storage());
    ServerRig second(limits, 2, storage());

    std::atomic<int> refusals = 0;
    std::atomic<int> acceptedCount = 0;
    std::atomic<int> finished = 0;
    std::mutex mutex;
    std::vector<Accepted> accepted;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            struct Done {
                std::atomic<int>& count;
                ~Done() { ++count; }
            } done{finished};
            ServerRig& rig = c % 2 ? second : first;
            const auto registered =
                UntilAnswered([&] { return rig.client().Post("/v1/players", "{}", "application/json"); }, refusals);
            ASSERT_TRUE(registered && registered->status == 201) << ErrorOf(registered);
            const auto body = nlohmann::json::parse(registered->body, nullptr, false);
            const Credentials who{body.value("player", ""), body.value("secret", "")};
            const RecordedRun& run = *runs[static_cast<std::size_t>(c)];
            for (int i = 0; i < kRunsEach; ++i) {
                const std::string id = "restart-" + std::to_string(c) + "-" + std::to_string(i);
                const auto answer = UntilAnswered([&] { return rig.Submit(who, id, run.score, run.replay); }, refusals);
                ASSERT_TRUE(answer && (answer->status == 201 || answer->status == 200))
                    << id << ": " << (answer ? std::to_string(answer->status) : "no answer") << " " << ErrorOf(answer);
                std::lock_guard lock(mutex);
                accepted.push_back({who.player, id, run.score});
                ++acceptedCount;
            }
        });
    }

    // Down once the load is under way; while it is down the server says so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (acceptedCount < kClients && finished < kClients && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string error;
    ASSERT_TRUE(Server().Stop(false, error)) << error;
    const auto health = first.client().Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503) << health->body;
    const auto refused = second.client().Post("/v1/players", "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503) << refused->body;
    // Down until the clients have met it too (they retry every 50 ms).
    const auto outage = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (refusals < kClients && finished < kClients && std::chrono::steady_clock::now() < outage) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(Server().Restart(error)) << error;
    for (auto& client : clients) client.join();

    EXPECT_EQ(accepted.size(), static_cast<std::size_t>(kClients * kRunsEach));
    auto reader = storage();
    for (const Accepted& one : accepted) {
        EXPECT_TRUE(reader->FindRun(one.player, one.run)) << one.player << " " << one.run << " was lost";
        EXPECT_EQ(reader->BestScore(one.player), one.score);
    }
    EXPECT_EQ(reader->TotalOnBoard(), kClients);
    const auto healthAfter = first.client().Get("/healthz");
    ASSERT_TRUE(healthAfter);
    EXPECT_EQ(healthAfter->status, 200);
    EXPECT_GE(refusals, kClients) << "the clients met the outage and retried";
}

}  // namespace
}  // namespace server_test
