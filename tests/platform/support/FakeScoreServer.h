// A tiny score server on a loopback port, on the same HTTP contract as
// brellow-server but taking every claimed score as it comes: players,
// scores by run id (a resent run is answered as the first time, never
// counted twice), the board. A test can make it fail the next requests
// (a server error, "too many" with Retry-After, a refusal), stop answering
// and come back on the same port.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class FakeScoreServer {
public:
    struct Score {
        std::string player, run;
        long long score = 0;
        std::string replay;
    };
    /// How the next score requests are answered instead of the contract's answer.
    struct Failure {
        int status = 503;
        int retryAfter = -1;  ///< seconds, or none
        bool storeFirst = false;  ///< stores the score, then answers the failure (an answer lost)
    };

    /// On a free loopback port, or on `port` (a server coming back).
    explicit FakeScoreServer(int port = 0) {
        server_.Post("/v1/players", [this](const httplib::Request&, httplib::Response& res) {
            const std::lock_guard lock(mutex_);
            const std::string id = "p" + std::to_string(players_.size() + 1) + "x0000000000000000";
            players_[id] = "secret-" + id;
            ++registrations;
            Reply(res, 201, {{"player", id}, {"secret", players_[id]}, {"name", "Driver " + id.substr(0, 2)}});
        });
        server_.Post("/v1/scores", [this](const httplib::Request& req, httplib::Response& res) { PostScore(req, res); });
        server_.Get("/v1/leaderboard", [this](const httplib::Request& req, httplib::Response& res) { Board(req, res); });
        port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from the bind on; this only waits for the accept loop.
        while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeScoreServer() {
        server_.stop();
        thread_.join();
    }

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void FailNext(int count, Failure failure) {
        const std::lock_guard lock(mutex_);
        failures_.assign(static_cast<std::size_t>(count), failure);
    }
    [[nodiscard]] std::vector<Score> scores() {
        const std::lock_guard lock(mutex_);
        return scores_;
    }
    [[nodiscard]] std::vector<std::string> authorizations() {
        const std::lock_guard lock(mutex_);
        return authorizations_;
    }

    std::atomic<int> registrations{0};
    std::atomic<int> scoreRequests{0};
    std::atomic<int> boardRequests{0};

private:
    static void Reply(httplib::Response& res, int status, const nlohmann::json& body) {
        res.status = status;
        res.set_content(body.dump(), "application/json");
    }

    /// The player the request's credentials name, or empty.
    std::string Authorised(const httplib::Request& req) {
        const std::string header = req.get_header_value("Authorization");
        authorizations_.push_back(header);
        const std::size_t colon = header.find(':');
        if (!header.starts_with("Bearer ") || colon == std::string::npos) return {};
        const std::string player = header.substr(7, colon - 7);
        const auto it = players_.find(player);
        return it != players_.end() && it->second == header.substr(colon + 1) ? player : std::string();
    }

    void PostScore(const httplib::Request& req, httplib::Response& res) {
        ++scoreRequests;
        const std::lock_guard lock(mutex_);
        const std::string player = Authorised(req);
        if (player.empty()) return Reply(res, 401, {{"error", "unknown player"}});
        const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        if (!body.is_object() || !body.contains("run") || !body.contains("score")) return Reply(res, 400, {{"error", "bad body"}});
        Score score{player, body["run"].get<std::string>(), body["score"].get<long long>(), body.value("replay", "")};
        Failure failure;
        const bool failing = !failures_.empty();
        if (failing) {
            failure = failures_.front();
            failures_.erase(failures_.begin());
        }
        if (failing && !failure.storeFirst) {
            if (failure.retryAfter >= 0) res.set_header("Retry-After", std::to_string(failure.retryAfter));
            return Reply(res, failure.status, {{"error", "failing on purpose"}});
        }
        bool seen = false;
        for (const Score& s : scores_) seen = seen || (s.player == player && s.run == score.run);
        if (!seen) scores_.push_back(score);
        if (failing) return Reply(res, failure.status, {{"error", "answer lost on purpose"}});
        Reply(res, seen ? 200 : 201, {{"accepted", true}, {"score", score.score}, {"rank", 1}, {"best", score.score}});
    }

    void Board(const httplib::Request& req, httplib::Response& res) {
        ++boardRequests;
        const std::lock_guard lock(mutex_);
        std::map<std::string, long long> best;
        for (const Score& s : scores_) best[s.player] = std::max(best[s.player], s.score);
        std::vector<std::pair<long long, std::string>> ranked;
        for (const auto& [player, score] : best) ranked.emplace_back(score, player);
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        nlohmann::json top = nlohmann::json::array();
        nlohmann::json you = nullptr;
        const std::string around = req.get_param_value("around");
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            const nlohmann::json row = {{"rank", i + 1}, {"player", ranked[i].second},
                                        {"name", "Driver " + ranked[i].second.substr(0, 2)}, {"score", ranked[i].first}};
            top.push_back(row);
            if (ranked[i].second == around) you = {{"rank", i + 1}, {"score", ranked[i].first}};
        }
        Reply(res, 200, {{"total", ranked.size()}, {"top", top}, {"around", nlohmann::json::array()}, {"you", you}});
    }

    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, std::string> players_;
    std::vector<Score> scores_;
    std::vector<Failure> failures_;
    std::vector<std::string> authorizations_;
};

}  // namespace testing_support
