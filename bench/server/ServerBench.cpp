// The score server under load on loopback: concurrent clients registering,
// submitting verified runs and reading the board, each figure beside a
// baseline measured in the same run (GET /healthz round trips through the
// same server and clients, an empty request to the same verifier workers).
// On SQLite (one server) or on a real PostgreSQL (a throwaway cluster,
// commits synced to disk as deployed, several server instances sharing the
// database as behind a load balancer).
// Prints one tab-separated line per figure for bench/server-figures.sh:
//   figure  unit  value  baseline-name  baseline  goal
#include "server/http/HttpServer.h"
#include "server/storage/PostgresStorage.h"
#include "server/storage/SqliteStorage.h"

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/support/TempDir.h"
#include "support/TestPostgres.h"

#include <pqxx/pqxx>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct BenchOptions {
    int clients = 16;
    int verifiers = std::max(2u, std::min(8u, std::thread::hardware_concurrency() / 2));
    int threads = 32;
    double seconds = 4;
    int boardScores = 100'000;
    std::string storage = "sqlite";  ///< or "postgresql"
    int servers = 0;                 ///< server instances on the one database (0: 1 on SQLite, 2 on PostgreSQL)
};

struct Latencies {
    std::vector<double> ms;
    long long failures = 0;
    double seconds = 0;
    [[nodiscard]] double Quantile(double q) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * static_cast<double>(sorted.size())))];
    }
    [[nodiscard]] double PerSecond() const { return seconds > 0 ? static_cast<double>(ms.size()) / seconds : 0; }
};

/// `clients` threads, each with its own keep-alive connection to one of the
/// `ports` in turn, call `request` for `seconds`; a request that returns
/// false counts as a failure.
Latencies Load(const std::vector<int>& ports, int clients, double seconds,
               const std::function<bool(httplib::Client&, int, long long)>& request) {
    std::vector<Latencies> each(static_cast<std::size_t>(clients));
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(60, 0);
            for (long long i = 0; Clock::now() < end; ++i) {
                const auto before = Clock::now();
                const bool ok = request(client, c, i);
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
                if (ok) {
                    each[c].ms.push_back(ms);
                } else {
                    ++each[c].failures;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    Latencies all;
    all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (const Latencies& one : each) {
        all.ms.insert(all.ms.end(), one.ms.begin(), one.ms.end());
        all.failures += one.failures;
    }
    return all;
}

/// One figure line, named after the storage it was measured on ("postgresql: ...").
void Figure(const std::string& storage, const std::string& figure, const std::string& unit, double value,
            const std::string& baselineName, double baseline, const std::string& goal) {
    std::printf("%s: %s\t%s\t%.3f\t%s\t%.3f\t%s\n", storage.c_str(), figure.c_str(), unit.c_str(), value,
                baselineName.c_str(), baseline, goal.c_str());
    std::fflush(stdout);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// A perfect run recorded by brellow-sim --record at `seed`, and the score its dump showed.
std::pair<std::string, std::int64_t> RecordRun(const testing_support::TempDir& dir, int seed) {
    std::ofstream(dir / "play.txt") << "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\npress MainMenu/Play\n"
                                       "drive perfect\nwait 1.5\ndump\n";
    const std::string command = std::string(BRELLOW_SIM_PATH) + " --seed " + std::to_string(seed) + " --record " +
                                (dir / "run.txt").string() + " " + (dir / "play.txt").string() + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (!output) return {};
    std::string last;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, output)) last = buffer;
    pclose(output);
    const auto dump = nlohmann::json::parse(last, nullptr, false);
    return {ReadAll(dir / "run.txt"), dump.is_object() ? dump.value("highScore", std::int64_t{0}) : 0};
}

/// The board a busy server holds: `count` players with a best score each.
/// One text for both dialects (a recursive series; the same scores every run).
std::vector<std::string> FillBoardSql(int count) {
    const std::string series =
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " + std::to_string(count) + ") ";
    const std::string score = "(i * 2654435761) % 5000";
    return {
        series + "INSERT INTO players (id, name, secret_salt, secret_hash, created_at_ms) "
                 "SELECT 'filled-' || i, 'Driver ' || i, 's', 'h', 0 FROM n",
        series + "INSERT INTO runs (player_id, run_id, score, digest, accepted_at_ms, rank_at_accept, best_at_accept) "
                 "SELECT 'filled-' || i, 'filled-run', " + score + ", 'd', 0, 0, " + score + " FROM n",
        "INSERT INTO best_scores (player_id, score, run_seq) SELECT player_id, score, seq FROM runs "
        "WHERE run_id = 'filled-run'",
    };
}

std::vector<std::string> FilledIds(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("filled-" + std::to_string(i));
    return ids;
}

void FillSqliteBoard(const std::filesystem::path& database, int count) {
    platform::SqliteError error;
    auto db = platform::SqliteDatabase::Open(database, error);
    if (!db || !db->Begin()) throw std::runtime_error("cannot fill the board: " + error.message);
    for (const std::string& sql : FillBoardSql(count)) {
        if (!db->Exec(sql)) throw std::runtime_error("cannot fill the board: " + db->LastError().message);
    }
    if (!db->Commit()) throw std::runtime_error("cannot fill the board: " + db->LastError().message);
}

void FillPostgresBoard(const std::string& connection, int count) {
    pqxx::connection db(connection);
    {
        pqxx::work work(db);
        for (const std::string& sql : FillBoardSql(count)) work.exec0(sql);
        work.commit();
    }
    // What autovacuum would do before long: the planner's figures and the visibility map for index-only counts.
    pqxx::nontransaction maintenance(db);
    maintenance.exec0("VACUUM ANALYZE");
}

/// One server: its storage, its verifier workers and HTTP on a port of its own.
struct ServerInstance {
    std::unique_ptr<server::Storage> storage;
    std::unique_ptr<server::VerifierPool> pool;
    std::unique_ptr<server::ScoreService> service;
    std::unique_ptr<server::HttpServer> http;
    std::thread serving;
    int port = -1;

    ~ServerInstance() {
        if (http) http->Stop();
        if (serving.joinable()) serving.join();
    }
};

std::unique_ptr<ServerInstance> StartServer(std::unique_ptr<server::Storage> storage, int verifiers, int threads) {
    auto instance = std::make_unique<ServerInstance>();
    instance->storage = std::move(storage);
    instance->storage->Migrate();
    instance->pool = std::make_unique<server::VerifierPool>(
        BRELLOW_VERIFIER_PATH, std::vector<std::string>{"--data", std::string(BRELLOW_ASSET_DIR) + "/data"}, verifiers,
        std::chrono::milliseconds(30'000));
    server::ServiceLimits limits;
    limits.runsPerWindow = 1'000'000;  // the load is many runs from few players
    limits.registrationsPerWindow = 1'000'000;  // and many players from one address
    instance->service = std::make_unique<server::ScoreService>(*instance->storage, *instance->pool, limits);
    instance->http = std::make_unique<server::HttpServer>(*instance->service, threads);
    instance->port = instance->http->Bind("127.0.0.1", 0);
    if (instance->port < 0) throw std::runtime_error("cannot listen on a loopback port");
    instance->serving = std::thread([http = instance->http.get()] { http->Serve(); });
    return instance;
}

bool ParseArgs(int argc, char** argv, BenchOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        int number = 0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        if (name == "--clients") options.clients = number;
        else if (name == "--verifiers") options.verifiers = number;
        else if (name == "--seconds") options.seconds = std::stod(value);
        else if (name == "--board") options.boardScores = number;
        else if (name == "--storage") options.storage = value;
        else if (name == "--servers") options.servers = number;
        else return false;
    }
    if (options.servers == 0) options.servers = options.storage == "postgresql" ? 2 : 1;
    return (argc % 2) == 1 && options.clients > 0 && options.verifiers > 0 && options.seconds > 0 &&
           (options.storage == "sqlite" || options.storage == "postgresql") && options.servers > 0 &&
           options.servers <= options.verifiers;
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    if (!ParseArgs(argc, argv, options)) {
        std::cerr << "usage: brellow_server_bench [--clients N] [--verifiers N] [--seconds S] [--board N]\n"
                     "                            [--storage sqlite|postgresql] [--servers N (at most the verifiers)]\n";
        return 2;
    }
    testing_support::TempDir dir;
    // A replay counts for one player only: each client plays its own run.
    std::vector<std::pair<std::string, std::int64_t>> runs;
    for (int c = 0; c < options.clients; ++c) {
        runs.push_back(RecordRun(dir, c + 1));
        if (runs.back().first.empty() || runs.back().second <= 0) {
            std::cerr << "could not record a run with " << BRELLOW_SIM_PATH << "\n";
            return 1;
        }
    }
    const auto& [replay, score] = runs.front();
    try {
        // The board a busy server holds, written before a server opens the database (SQLite loads the ranks at start).
        const bool postgres = options.storage == "postgresql";
        std::unique_ptr<testing_support::TestPostgres> cluster;
        std::string connection;
        if (postgres) {
            std::string error;
            const std::filesystem::path binaries = testing_support::TestPostgres::FindBinaries(error);
            if (!binaries.empty()) cluster = testing_support::TestPostgres::Start(binaries, error, testing_support::TestPostgres::Disk::Sync);
            const std::string database = cluster ? cluster->CreateDatabase(error) : "";
            if (database.empty()) throw std::runtime_error("no PostgreSQL to measure: " + error);
            connection = cluster->ConnectionString(database);
            server::PostgresStorage(connection, 1).Migrate();
            FillPostgresBoard(connection, options.boardScores);
        } else {
            server::SqliteStorage(dir / "scores.db").Migrate();
            FillSqliteBoard(dir / "scores.db", options.boardScores);
        }
        const std::vector<std::string> ids = FilledIds(options.boardScores);

        // The verifier workers (the machine's CPU) are shared out, so more servers measure the database, not more CPU.
        std::vector<std::unique_ptr<ServerInstance>> servers;
        std::vector<int> ports;
        for (int i = 0; i < options.servers; ++i) {
            std::unique_ptr<server::Storage> storage;
            if (postgres) {
                storage = std::make_unique<server::PostgresStorage>(connection, options.threads);
            } else {
                storage = std::make_unique<server::SqliteStorage>(dir / "scores.db");
            }
            const int verifiers = options.verifiers / options.servers + (i < options.verifiers % options.servers);
            servers.push_back(StartServer(std::move(storage), verifiers, options.threads));
            ports.push_back(servers.back()->port);
        }
        server::Storage& storage = *servers.front()->storage;
        server::VerifierPool& pool = *servers.front()->pool;
        std::cerr << options.storage << ", " << storage.TotalOnBoard() << " scores on the board, " << options.servers
                  << " server(s), " << options.verifiers << " verifiers, " << options.clients << " clients, "
                  << options.seconds << " s a phase; the run replayed reaches " << score << "\n";
        const auto health = [](httplib::Client& client, int, long long) {
            const auto answer = client.Get("/healthz");
            return answer && answer->status == 200;
        };
        const Latencies baseline = Load(ports, options.clients, options.seconds, health);

        // Registering.
        std::vector<std::string> bearers(static_cast<std::size_t>(options.clients));
        const Latencies registering = Load(ports, options.clients, options.seconds / 2, [&](httplib::Client& client, int c, long long) {
            const auto answer = client.Post("/v1/players", "{}", "application/json");
            if (!answer || answer->status != 201) return false;
            const auto body = nlohmann::json::parse(answer->body);
            bearers[c] = "Bearer " + body["player"].get<std::string>() + ":" + body["secret"].get<std::string>();
            return true;
        });

        // Submitting verified runs: each a new run id, so each is replayed.
        const Latencies submitting = Load(ports, options.clients, options.seconds, [&](httplib::Client& client, int c, long long i) {
            const auto& [own, reaches] = runs[static_cast<std::size_t>(c)];
            const nlohmann::json body = {{"run", "bench-" + std::to_string(c) + "-" + std::to_string(i)},
                                         {"score", reaches}, {"replay", own}};
            const auto answer = client.Post("/v1/scores", {{"Authorization", bearers[c]}}, body.dump(), "application/json");
            return answer && answer->status == 201;
        });

        // CPU per verification, beside a request the worker refuses at once (the pipe's round trip).
        const auto cpuOf = [&](const std::string& text, int count) {
            std::int64_t micros = 0;
            for (int i = 0; i < count; ++i) {
                server::VerifierFailure failure;
                const auto answer = pool.Verify(text, failure);
                if (answer) micros += answer->cpuMicros;
            }
            return static_cast<double>(micros) / count / 1000.0;
        };
        const double cpuReplay = cpuOf(replay, 50);
        const double cpuEmpty = cpuOf("setup\n", 50);

        // Reading the board at its size: the top ten and a random player's neighbourhood.
        const std::int64_t total = storage.TotalOnBoard();
        const Latencies reading = Load(ports, options.clients, options.seconds, [&](httplib::Client& client, int c, long long i) {
            const std::string& around = ids[static_cast<std::size_t>((c * 7919 + i * 104729) % static_cast<long long>(ids.size()))];
            const auto answer = client.Get("/v1/leaderboard?limit=10&around=" + around);
            return answer && answer->status == 200;
        });
        const Latencies baselineAtSize = Load(ports, options.clients, options.seconds / 2, health);

        servers.clear();

        Figure(options.storage, "registrations", "per s", registering.PerSecond(), "healthz round trips", baseline.PerSecond(), "-");
        Figure(options.storage, "verified submissions at " + std::to_string(total) + " scores", "per s", submitting.PerSecond(), "healthz round trips", baseline.PerSecond(), ">= 200");
        Figure(options.storage, "submission p50", "ms", submitting.Quantile(0.50), "healthz p50", baseline.Quantile(0.50), "-");
        Figure(options.storage, "submission p99", "ms", submitting.Quantile(0.99), "healthz p99", baseline.Quantile(0.99), "-");
        Figure(options.storage, "CPU per verification", "ms", cpuReplay, "worker CPU on a refused replay", cpuEmpty, "-");
        Figure(options.storage, "board read p50 at " + std::to_string(total) + " scores", "ms", reading.Quantile(0.50), "healthz p50",
               baselineAtSize.Quantile(0.50), "-");
        Figure(options.storage, "board read p99 at " + std::to_string(total) + " scores", "ms", reading.Quantile(0.99), "healthz p99",
               baselineAtSize.Quantile(0.99), "< 20 ms");
        const long long failures = registering.failures + submitting.failures + reading.failures + baseline.failures;
        if (failures > 0) {
            std::cerr << failures << " requests failed under load\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
