/*
 * Carries runs from a stored queue to the server and keeps a copy of the board. Update is the one
 * place that starts requests: it registers if there is no player, else sends the front run, else
 * reads the board if wanted. Each answer either resets the failure count or lengthens the wait
 * through BackOff, which holds back all three kinds of request alike. Save writes player and queue
 * together, so it follows every change to either.
 */
#include "platform/services/ScoreServerClient.h"

#include "engine/Json.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace platform {
namespace {

constexpr double kMicrosPerSecond = 1e6;
constexpr int kBoardRows = 10;

/// A run id nobody else draws: 128 bits from the system's entropy, never from the game's generator.
std::string NewRunId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Four draws of 32 bits, each written as eight hex digits from the highest down, give 32
    // characters.
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t bits = entropy();
        for (int shift = 28; shift >= 0; shift -= 4) id += kHex[(bits >> shift) & 0xf];
    }
    return id;
}

// Throws nothing on bad text: the result is then a discarded value, which is no object, so
// StringOf and IntOf answer empty and 0 for it.
engine::Json Parse(const std::string& text) { return engine::Json::parse(text, nullptr, false); }

std::string StringOf(const engine::Json& object, const char* field) {
    const auto it = object.is_object() ? object.find(field) : object.end();
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t IntOf(const engine::Json& object, const char* field) {
    const auto it = object.is_object() ? object.find(field) : object.end();
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

/// The server's own words for a refusal, else the status.
std::string Reason(const HttpResponse& response) {
    if (response.status == 0) return response.error;
    const std::string error = StringOf(Parse(response.body), "error");
    return "HTTP " + std::to_string(response.status) + (error.empty() ? "" : ": " + error);
}

/// Answers after which sending the same run again cannot succeed.
bool IsFinal(int status) {
    // So 400 or 404 ends a run, while 401, 408, 429, 500 and 0 (no answer) leave it in the queue.
    return status == 200 || status == 201 || (status >= 400 && status < 500 && status != 401 && status != 408 && status != 429);
}

}  // namespace

ScoreServerClient::ScoreServerClient(HttpClient& http, std::unique_ptr<TextEntry> storage, const engine::WallClock& clock)
    : http_(http), storage_(std::move(storage)), clock_(clock) {
    Load();
    // Load fills the queue without touching the board, so the count is set here.
    board_.waiting = queue_.size();
}

void ScoreServerClient::Load() {
    const std::optional<std::string> text = storage_->Read();
    if (!text) return;
    const engine::Json stored = Parse(*text);
    if (!stored.is_object()) {
        engine::Log::Error("score server: " + storage_->Name() + " does not read as the player and queue; starting afresh");
        return;
    }
    player_ = StringOf(stored, "player");
    secret_ = StringOf(stored, "secret");
    name_ = StringOf(stored, "name");
    if (const auto queue = stored.find("queue"); queue != stored.end() && queue->is_array()) {
        for (const engine::Json& entry : *queue) {
            Submission submission{StringOf(entry, "run"), IntOf(entry, "score"), StringOf(entry, "replay")};
            // An entry without a run id is dropped: the id is what lets a resent run be
            // recognised.
            if (!submission.run.empty()) queue_.push_back(std::move(submission));
        }
    }
}

void ScoreServerClient::Save() {
    engine::Json stored = {{"player", player_}, {"secret", secret_}, {"name", name_}, {"queue", engine::Json::array()}};
    for (const Submission& s : queue_) stored["queue"].push_back({{"run", s.run}, {"score", s.score}, {"replay", s.replay}});
    std::string why;
    if (!storage_->Write(stored.dump(), why)) {
        engine::Log::Error("score server: cannot save " + storage_->Name() + " (" + why + "); the queue is kept for this session");
    }
    // Reached after a failed write too, since the queue in memory has changed all the same.
    board_.waiting = queue_.size();
    ++board_.version;
}

void ScoreServerClient::Submit(std::int64_t score, std::string replay) {
    queue_.push_back({NewRunId(), score, std::move(replay)});
    Save();
}

void ScoreServerClient::Update() {
    http_.Poll();
    // Polling comes first, so an answer that arrives now clears `busy_` and the next request can
    // leave in this same call.
    if (busy_ || clock_.NowUtcMicros() < nextAttemptMicros_) return;
    // The order matters: a run needs the player's credentials, and reading the board last lets it
    // take in the runs just sent.
    if (!registered()) {
        Register();
    } else if (!queue_.empty()) {
        SendFront();
    } else if (boardWanted_) {
        ReadBoard();
    }
}

void ScoreServerClient::Send(HttpRequest request, bool authorised, HttpClient::OnDone onDone) {
    if (authorised) request.headers.emplace_back("Authorization", "Bearer " + player_ + ":" + secret_);
    busy_ = true;
    http_.Send(std::move(request), [this, onDone = std::move(onDone)](HttpResponse response) {
        // Cleared before the handler runs, so the client is already free when the handler updates
        // its state.
        busy_ = false;
        onDone(std::move(response));
    });
}

void ScoreServerClient::Register() {
    Send({"POST", "/v1/players", "{}", "application/json", {}}, false, [this](HttpResponse response) {
        const engine::Json body = Parse(response.body);
        // Both id and secret must be there, since every authorised request joins them; a 201
        // lacking either counts as a failure and is tried again.
        if (response.status != 201 || StringOf(body, "player").empty() || StringOf(body, "secret").empty()) {
            BackOff(response, "registering");
            return;
        }
        Succeeded();
        player_ = StringOf(body, "player");
        secret_ = StringOf(body, "secret");
        name_ = StringOf(body, "name");
        Save();
        engine::Log::Info("score server: registered as " + name_);
    });
}

void ScoreServerClient::SendFront() {
    const Submission& front = queue_.front();
    const engine::Json body = {{"run", front.run}, {"score", front.score}, {"replay", front.replay}};
    // The id is copied into the handler because `front` refers into the queue, which may change
    // before the answer comes.
    Send({"POST", "/v1/scores", body.dump(), "application/json", {}}, true, [this, run = front.run](HttpResponse response) {
        if (response.status == 401) {
            // The server no longer knows the player (its data was reset): a new
            // one is registered and the run sent again under it.
            player_.clear();
            secret_.clear();
            // Saved at once, so a restart registers anew as well. The run is not popped: it stays
            // in front and goes out under the new player with the same id.
            Save();
            BackOff(response, "sending a run");
            return;
        }
        if (!IsFinal(response.status)) {
            BackOff(response, "sending a run");
            return;
        }
        Succeeded();
        // Submit may have added runs at the back meanwhile; the id check makes sure that just the
        // answered run leaves.
        if (!queue_.empty() && queue_.front().run == run) queue_.pop_front();
        Save();
        if (response.status == 200 || response.status == 201) {
            const engine::Json answer = Parse(response.body);
            engine::Log::Info("score server: run " + run + " accepted, rank " + std::to_string(IntOf(answer, "rank")));
        } else {
            engine::Log::Warning("score server: run " + run + " refused (" + Reason(response) + ")");
        }
        // Set after a refusal as well as after an accepted run.
        boardWanted_ = true;
    });
}

void ScoreServerClient::ReadBoard() {
    HttpRequest request{"GET", "/v1/leaderboard?limit=" + std::to_string(kBoardRows) + "&around=" + player_, "", "", {}};
    Send(std::move(request), false, [this](HttpResponse response) {
        const engine::Json body = Parse(response.body);
        if (response.status != 200 || !body.is_object()) {
            BackOff(response, "reading the leaderboard");
            return;
        }
        Succeeded();
        // Cleared on success alone, so a failed read is tried again after the wait.
        boardWanted_ = false;
        board_.loaded = true;
        board_.total = static_cast<int>(IntOf(body, "total"));
        board_.top.clear();
        if (const auto top = body.find("top"); top != body.end() && top->is_array()) {
            for (const engine::Json& row : *top) {
                board_.top.push_back({static_cast<int>(IntOf(row, "rank")), StringOf(row, "name"), IntOf(row, "score"),
                                      StringOf(row, "player") == player_});
            }
        }
        const auto you = body.find("you");
        // Without a "you" object the rank is 0, and that 0 keeps the next line from reading
        // through `you`.
        board_.yourRank = you != body.end() && you->is_object() ? static_cast<int>(IntOf(*you, "rank")) : 0;
        board_.yourScore = board_.yourRank > 0 ? IntOf(*you, "score") : 0;
        ++board_.version;
    });
}

void ScoreServerClient::BackOff(const HttpResponse& response, std::string_view what) {
    ++failures_;
    // The wait doubles from 2 seconds: 2, 4, 8, up to 256 at the eighth failure, then 300 instead
    // of 512. The exponent stops at 16, so a long outage cannot make the power grow without end.
    double wait = std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::pow(2.0, std::min(failures_ - 1, 16)));
    // The server's own delay can only lengthen the wait, even past the 300-second limit: 600 on a
    // first failure gives 600. A negative value means none was given.
    if (response.retryAfterSeconds >= 0) wait = std::max(wait, static_cast<double>(response.retryAfterSeconds));
    nextAttemptMicros_ = clock_.NowUtcMicros() + static_cast<std::int64_t>(wait * kMicrosPerSecond);
    // Said once a failure begins, not at every retry.
    if (failures_ == 1) {
        engine::Log::Warning("score server: " + std::string(what) + " failed (" + Reason(response) + "); trying again later");
    }
}

}  // namespace platform
