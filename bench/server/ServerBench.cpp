// The score server under load on loopback: concurrent clients registering,
// submitting verified runs and reading the board, each figure beside a
// baseline measured in the same run (GET /healthz round trips through the
// same server and clients, an empty request to the same verifier workers).
// Prints one tab-separated line per figure for bench/server-figures.sh:
//   figure  unit  value  baseline-name  baseline  goal
#include "server/http/HttpServer.h"
#include "server/storage/SqliteStorage.h"

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/support/TempDir.h"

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

/// `clients` threads, each with its own keep-alive connection, call `request` for `seconds`;
/// a request that returns false counts as a failure.
Latencies Load(int port, int clients, double seconds, const std::function<bool(httplib::Client&, int, long long)>& request) {
    std::vector<Latencies> each(static_cast<std::size_t>(clients));
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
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

void Figure(const std::string& figure, const std::string& unit, double value, const std::string& baselineName,
            double baseline, const std::string& goal) {
    std::printf("%s\t%s\t%.3f\t%s\t%.3f\t%s\n", figure.c_str(), unit.c_str(), value, baselineName.c_str(), baseline,
                goal.c_str());
    std::fflush(stdout);
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// A perfect run recorded by brellow-sim --record, and the score its dump showed.
std::pair<std::string, std::int64_t> RecordRun(const testing_support::TempDir& dir) {
    std::ofstream(dir / "play.txt") << "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\npress MainMenu/Play\n"
                                       "drive perfect\nwait 1.5\ndump\n";
    const std::string command = std::string(BRELLOW_SIM_PATH) + " --record " + (dir / "run.txt").string() + " " +
                                (dir / "play.txt").string() + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (!output) return {};
    std::string last;
    char buffer[8192];
    while (std::fgets(buffer, sizeof buffer, output)) last = buffer;
    pclose(output);
    const auto dump = nlohmann::json::parse(last, nullptr, false);
    return {ReadAll(dir / "run.txt"), dump.is_object() ? dump.value("highScore", std::int64_t{0}) : 0};
}

/// `count` players with a best score each, written in one transaction (the board a busy server holds).
void FillBoard(const std::filesystem::path& database, int count, std::vector<std::string>& ids) {
    platform::SqliteError error;
    auto db = platform::SqliteDatabase::Open(database, error);
    if (!db || !db->Begin()) throw std::runtime_error("cannot fill the board: " + error.message);
    auto player = db->Prepare("INSERT INTO players (id, name, secret_salt, secret_hash, created_at_ms) VALUES (?1, ?2, 's', 'h', 0)");
    auto run = db->Prepare("INSERT INTO runs (player_id, run_id, score, digest, accepted_at_ms, rank_at_accept, best_at_accept) "
                           "VALUES (?1, 'filled-run', ?2, 'd', 0, 0, ?2)");
    auto best = db->Prepare("INSERT INTO best_scores (player_id, score, run_seq) VALUES (?1, ?2, last_insert_rowid())");
    std::uint64_t draw = 88172645463325252ull;
    for (int i = 0; i < count; ++i) {
        draw ^= draw << 13;  // xorshift: the same scores every run
        draw ^= draw >> 7;
        draw ^= draw << 17;
        const std::string id = "filled-" + std::to_string(i);
        const std::int64_t score = static_cast<std::int64_t>(draw % 5000);
        for (auto* statement : {&player, &run, &best}) statement->Reset();
        player.BindText(1, id);
        player.BindText(2, "Driver " + std::to_string(i));
        run.BindText(1, id);
        run.BindInt64(2, score);
        best.BindText(1, id);
        best.BindInt64(2, score);
        if (player.Next() == platform::SqliteStatement::Step::Error || run.Next() == platform::SqliteStatement::Step::Error ||
            best.Next() == platform::SqliteStatement::Step::Error)
            throw std::runtime_error("cannot fill the board: " + db->LastError().message);
        ids.push_back(id);
    }
    if (!db->Commit()) throw std::runtime_error("cannot fill the board: " + db->LastError().message);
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
        else return false;
    }
    return (argc % 2) == 1 && options.clients > 0 && options.verifiers > 0 && options.seconds > 0;
}

}  // namespace

int main(int argc, char** argv) {
    BenchOptions options;
    if (!ParseArgs(argc, argv, options)) {
        std::cerr << "usage: brellow_server_bench [--clients N] [--verifiers N] [--seconds S] [--board N]\n";
        return 2;
    }
    testing_support::TempDir dir;
    const auto [replay, score] = RecordRun(dir);
    if (replay.empty() || score <= 0) {
        std::cerr << "could not record a run with " << BRELLOW_SIM_PATH << "\n";
        return 1;
    }
    try {
        // The board a busy server holds, written before the server opens the file (it loads the ranks at start).
        server::SqliteStorage(dir / "scores.db").Migrate();
        std::vector<std::string> ids;
        FillBoard(dir / "scores.db", options.boardScores, ids);

        server::SqliteStorage storage(dir / "scores.db");
        storage.Migrate();
        server::VerifierPool pool(BRELLOW_VERIFIER_PATH, {"--data", std::string(BRELLOW_ASSET_DIR) + "/data"},
                                  options.verifiers, std::chrono::milliseconds(30'000));
        server::ServiceLimits limits;
        limits.runsPerWindow = 1'000'000;  // the load is many runs from few players
        server::ScoreService service(storage, pool, limits);
        server::HttpServer http(service, options.threads);
        const int port = http.Bind("127.0.0.1", 0);
        std::thread serving([&] { http.Serve(); });
        std::cerr << "sqlite, " << storage.TotalOnBoard() << " scores on the board, " << options.verifiers << " verifiers, " << options.clients << " clients, "
                  << options.seconds << " s a phase; the run replayed reaches " << score << "\n";

        const auto health = [](httplib::Client& client, int, long long) {
            const auto answer = client.Get("/healthz");
            return answer && answer->status == 200;
        };
        const Latencies baseline = Load(port, options.clients, options.seconds, health);

        // Registering.
        std::vector<std::string> bearers(static_cast<std::size_t>(options.clients));
        const Latencies registering = Load(port, options.clients, options.seconds / 2, [&](httplib::Client& client, int c, long long) {
            const auto answer = client.Post("/v1/players", "{}", "application/json");
            if (!answer || answer->status != 201) return false;
            const auto body = nlohmann::json::parse(answer->body);
            bearers[c] = "Bearer " + body["player"].get<std::string>() + ":" + body["secret"].get<std::string>();
            return true;
        });

        // Submitting verified runs: each a new run id, so each is replayed.
        const Latencies submitting = Load(port, options.clients, options.seconds, [&](httplib::Client& client, int c, long long i) {
            const nlohmann::json body = {{"run", "bench-" + std::to_string(c) + "-" + std::to_string(i)},
                                         {"score", score}, {"replay", replay}};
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
        const Latencies reading = Load(port, options.clients, options.seconds, [&](httplib::Client& client, int c, long long i) {
            const std::string& around = ids[static_cast<std::size_t>((c * 7919 + i * 104729) % static_cast<long long>(ids.size()))];
            const auto answer = client.Get("/v1/leaderboard?limit=10&around=" + around);
            return answer && answer->status == 200;
        });
        const Latencies baselineAtSize = Load(port, options.clients, options.seconds / 2, health);

        http.Stop();
        serving.join();

        Figure("registrations", "per s", registering.PerSecond(), "healthz round trips", baseline.PerSecond(), "-");
        Figure("verified submissions at " + std::to_string(total) + " scores", "per s", submitting.PerSecond(), "healthz round trips", baseline.PerSecond(), ">= 200");
        Figure("submission p50", "ms", submitting.Quantile(0.50), "healthz p50", baseline.Quantile(0.50), "-");
        Figure("submission p99", "ms", submitting.Quantile(0.99), "healthz p99", baseline.Quantile(0.99), "-");
        Figure("CPU per verification", "ms", cpuReplay, "worker CPU on a refused replay", cpuEmpty, "-");
        Figure("board read p50 at " + std::to_string(total) + " scores", "ms", reading.Quantile(0.50), "healthz p50",
               baselineAtSize.Quantile(0.50), "-");
        Figure("board read p99 at " + std::to_string(total) + " scores", "ms", reading.Quantile(0.99), "healthz p99",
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
