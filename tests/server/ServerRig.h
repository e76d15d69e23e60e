// A score server on a loopback port for one test: SQLite in a temporary
// folder (or a storage the test gives), real verifier worker processes, an
// HTTP client. And a real recorded run: brellow-sim --record plays one run
// and the recording is the replay a client would send.
#pragma once

#include "server/http/HttpServer.h"
#include "server/storage/SqliteStorage.h"

#include "platform/support/TempDir.h"

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace server_test {

/// One run recorded by brellow-sim --record, and the high score its own dump showed.
struct RecordedRun {
    std::string replay;
    std::int64_t score = 0;
};

/// Made once per seed and test program (a second or so): a fresh game, the daily gift closed, Play, a perfect run.
const RecordedRun& PerfectRun(int seed = 1);

/// A player as the server issued it.
struct Credentials {
    std::string player;
    std::string secret;
    [[nodiscard]] std::string Bearer() const { return "Bearer " + player + ":" + secret; }
    [[nodiscard]] httplib::Headers Headers() const { return {{"Authorization", Bearer()}}; }
};

class ServerRig {
public:
    /// On `storage`, migrated; without one, on a SQLite file of its own.
    explicit ServerRig(server::ServiceLimits limits = {}, int verifiers = 2,
                       std::unique_ptr<server::Storage> storage = nullptr);
    ~ServerRig();

    [[nodiscard]] httplib::Client& client() { return *client_; }
    [[nodiscard]] server::Storage& storage() { return *storage_; }
    [[nodiscard]] server::VerifierPool& pool() { return *pool_; }
    [[nodiscard]] int port() const { return port_; }

    /// POST /v1/players, checked.
    Credentials Register();
    /// POST /v1/scores with a body made of these fields.
    httplib::Result Submit(const Credentials& who, const std::string& run, std::int64_t score, const std::string& replay);

private:
    testing_support::TempDir dir_;
    std::unique_ptr<server::Storage> storage_;
    std::unique_ptr<server::VerifierPool> pool_;
    std::unique_ptr<server::ScoreService> service_;
    std::unique_ptr<server::HttpServer> http_;
    std::thread serving_;
    int port_ = -1;
    std::unique_ptr<httplib::Client> client_;
};

/// The body's "error" text, or what was wrong with the answer.
[[nodiscard]] std::string ErrorOf(const httplib::Result& result);

}  // namespace server_test
