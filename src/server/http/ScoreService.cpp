/*
 * Turns requests into storage and verifier calls and their results into JSON replies. Endpoints
 * that write on a player's behalf first resolve the bearer credentials, then check sizes and
 * format, and touch storage for writing only once the input has passed. A submitted score is
 * accepted only if replaying its recording in a verifier worker ends on the claimed number.
 * Guarded wraps the endpoint bodies so that a storage outage becomes a 503, while Health does its
 * own catching to name the storage kind.
 */
#include "server/http/ScoreService.h"

#include "server/auth/PlayerSecret.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <iostream>

namespace server {
namespace {

using nlohmann::json;

constexpr std::size_t kMinRunId = 8;
constexpr std::size_t kMaxRunId = 64;
constexpr std::int64_t kMaxScore = 2'147'483'647;  // the game keeps scores as int

// Messages can carry text from outside, and dump would throw on invalid UTF-8; the replace handler
// substitutes the bad bytes instead.
HttpReply JsonReply(int status, const json& body) {
    return {status, body.dump(-1, ' ', false, json::error_handler_t::replace), {}};
}

bool IsRunId(std::string_view run) {
    if (run.size() < kMinRunId || run.size() > kMaxRunId) return false;
    for (char c : run) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

json RowJson(const BoardRow& row) {
    return {{"rank", row.rank}, {"player", row.player}, {"name", row.name}, {"score", row.score}};
}

json ReceiptJson(const RunReceipt& receipt) {
    return {{"accepted", true}, {"score", receipt.score}, {"rank", receipt.rank}, {"best", receipt.best}};
}

std::int64_t SystemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

HttpReply ErrorReply(int status, const std::string& message) { return JsonReply(status, {{"error", message}}); }

ScoreService::ScoreService(Storage& storage, VerifierPool& verifiers, ServiceLimits limits,
                           std::function<std::int64_t()> now)
    : storage_(storage), verifiers_(verifiers), limits_(limits), now_(now ? std::move(now) : SystemNowMs) {}

// Only StorageUnavailable is handled here; other exceptions pass on to the caller.
HttpReply ScoreService::Guarded(const std::function<HttpReply()>& work) {
    try {
        return work();
    } catch (const StorageUnavailable& error) {
        // The details are the operator's; the client only needs to retry.
        std::cerr << "brellow-server: " << error.what() << "\n";
        return ErrorReply(503, "the score database is unavailable; try again later");
    }
}

// An empty result means refusal has been filled in and must be returned. An unknown id and a wrong
// secret share one message, so the text does not tell which of them failed.
std::optional<StoredPlayer> ScoreService::Authorise(std::string_view authorization, HttpReply& refusal) {
    const auto credentials = ParseBearer(authorization);
    if (!credentials) {
        refusal = ErrorReply(401, "this needs Authorization: Bearer <player>:<secret>");
        return std::nullopt;
    }
    auto player = storage_.FindPlayer(credentials->player);
    if (!player || !SecretMatches(*player, credentials->secret)) {
        refusal = ErrorReply(401, "unknown player or wrong secret");
        return std::nullopt;
    }
    return player;
}

std::optional<HttpReply> ScoreService::OverLimit(std::string_view key, std::int64_t nowMs, std::int64_t allowed,
                                                const std::string& what) {
    // The count includes the present attempt: with 30 allowed, the thirtieth passes and the
    // thirty-first is refused. Refused attempts have been noted too.
    if (storage_.NoteAttempt(key, nowMs, limits_.windowMs) <= allowed) return std::nullopt;
    HttpReply slow = ErrorReply(429, "more than " + std::to_string(allowed) + " " + what + " in " +
                                         std::to_string(limits_.windowMs / 1000) + " s");
    // Rounded up so that the client is not told to return early: a window of 1500 ms gives 2
    // seconds, not 1.
    slow.headers.emplace_back("Retry-After", std::to_string((limits_.windowMs + 999) / 1000));
    return slow;
}

HttpReply ScoreService::RegisterPlayer(std::string_view clientAddress) {
    return Guarded([&] {
        // Attempts are keyed by player id or, here, by address: a space keeps the two apart
        // (ids are base32).
        const std::string key = "registration " + std::string(clientAddress);
        if (auto slow = OverLimit(key, now_(), limits_.registrationsPerWindow, "registrations from " +
                                                                                  std::string(clientAddress)))
            return *slow;
        // 128 random bits of id: a clash is all but impossible, and one more draw settles it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // Each try draws a whole new identity, because CreatePlayer's refusal is taken as an
            // id already in use. The plain secret leaves only in this reply; storage receives its
            // salted hash.
            IssuedPlayer issued = IssuePlayer(now_());
            if (storage_.CreatePlayer(issued.stored))
                return JsonReply(201, {{"player", issued.stored.id}, {"secret", issued.secret}, {"name", issued.stored.name}});
        }
        return ErrorReply(503, "could not issue a player id; try again");
    });
}

HttpReply ScoreService::SubmitScore(std::string_view authorization, std::string_view body) {
    return Guarded([&] {
        HttpReply refusal;
        const auto player = Authorise(authorization, refusal);
        if (!player) return refusal;
        if (body.size() > limits_.maxScoreBytes)
            return ErrorReply(413, "the body is over " + std::to_string(limits_.maxScoreBytes) + " bytes");

        // With exceptions turned off, malformed text yields a discarded value, which is not an
        // object and so fails the next check.
        const json request = json::parse(body, nullptr, false);
        if (!request.is_object()) return ErrorReply(422, "the body is not a JSON object");
        const auto run = request.find("run");
        const auto score = request.find("score");
        const auto replay = request.find("replay");
        if (run == request.end() || !run->is_string() || !IsRunId(run->get_ref<const std::string&>()))
            return ErrorReply(422, "run: expected 8 to 64 characters of A-Z, a-z, 0-9, _ and -");
        // The type check refuses 12.0, which is a float in JSON. An unsigned value too large for
        // 64 signed bits, such as 18446744073709551615, converts to -1 and is caught by the test
        // for negatives.
        if (score == request.end() || !score->is_number_integer() || score->get<std::int64_t>() < 0 ||
            score->get<std::int64_t>() > kMaxScore)
            return ErrorReply(422, "score: expected a whole number from 0 to " + std::to_string(kMaxScore));
        if (replay == request.end() || !replay->is_string()) return ErrorReply(422, "replay: expected the recording's text");

        const std::string& runId = run->get_ref<const std::string&>();
        const std::int64_t claimed = score->get<std::int64_t>();
        const std::string& script = replay->get_ref<const std::string&>();
        // The digest ties a run id to its score and replay together. The newline keeps the two
        // apart: without it, score 1 with replay "23" and score 12 with replay "3" would both hash
        // "123".
        const std::string digest = Sha256Hex(std::to_string(claimed) + "\n" + script);

        // A retry is answered from the first acceptance without playing it again or counting it.
        if (const auto earlier = storage_.FindRun(player->id, runId)) {
            if (earlier->digest == digest) return JsonReply(200, ReceiptJson(*earlier));
            return ErrorReply(409, "run " + runId + " was already sent with another score or replay");
        }
        // One reading of the clock serves both the rate window and the recorded run, so the time
        // stored is when the submission was admitted, not when its check ended.
        const std::int64_t now = now_();
        if (auto slow = OverLimit(player->id, now, limits_.runsPerWindow, "runs")) return *slow;

        VerifierFailure failure;
        // This blocks until a worker is free and has answered. No answer is the server's trouble
        // and gives 503, inviting a retry; an answer carrying an error is a verdict on the replay
        // and gives 422.
        const auto answer = verifiers_.Verify(script, failure);
        if (!answer) {
            std::cerr << "brellow-server: " << failure.message << "\n";
            return ErrorReply(503, "the replay could not be checked now (" + failure.message + "); try again later");
        }
        if (!answer->error.empty()) return ErrorReply(422, answer->error);
        if (answer->reported.empty())
            return ErrorReply(422, "the replay reported no score (the game reports a run that beats the high score it "
                                   "starts from)");
        // The last reported score is the one that counts: a replay that reports 50 and then 80
        // supports a claim of 80, not of 50.
        const std::int64_t reached = answer->reported.back();
        if (reached != claimed)
            return ErrorReply(422, "replay reached " + std::to_string(reached) + ", not the claimed " +
                                       std::to_string(claimed));

        // FindRun above saw no such run, but a parallel request with the same run id may have been
        // recorded while this replay was being checked. The outcome of the write therefore decides
        // the answer, and a Repeated run gets the receipt a plain retry would get.
        const RecordedRun kept = storage_.RecordRun({player->id, runId, claimed, digest, now, answer->contentHash});
        switch (kept.outcome) {
            case RunOutcome::Recorded: return JsonReply(201, ReceiptJson(kept.receipt));
            case RunOutcome::Repeated: return JsonReply(200, ReceiptJson(kept.receipt));
            case RunOutcome::ReplayTaken:
                return ErrorReply(422, "this replay was already accepted for another player (a replay counts for the "
                                       "player who played it)");
            case RunOutcome::Conflict: break;
        }
        return ErrorReply(409, "run " + runId + " was already sent with another score or replay");
    });
}

HttpReply ScoreService::Leaderboard(const std::string* limit, const std::string* around) {
    return Guarded([&] {
        int rows = limits_.defaultBoardRows;
        if (limit) {
            // Parsing must consume the whole text: "10x" stops before the end, and an empty or
            // oversized number sets an error code. The range test then keeps rows between 1 and
            // the configured maximum.
            const auto parsed = std::from_chars(limit->data(), limit->data() + limit->size(), rows);
            if (parsed.ec != std::errc() || parsed.ptr != limit->data() + limit->size() || rows < 1 ||
                rows > limits_.maxBoardRows)
                return ErrorReply(422, "limit: expected a whole number from 1 to " + std::to_string(limits_.maxBoardRows));
        }
        json top = json::array();
        for (const BoardRow& row : storage_.Top(rows)) top.push_back(RowJson(row));
        json near = json::array();
        json you = nullptr;
        // An empty value counts as absent. For an id that Around returns no row for, you stays
        // null in the answer.
        if (around && !around->empty()) {
            for (const BoardRow& row : storage_.Around(*around, limits_.neighbours)) {
                if (row.player == *around) you = {{"rank", row.rank}, {"score", row.score}};
                near.push_back(RowJson(row));
            }
        }
        return JsonReply(200, {{"total", storage_.TotalOnBoard()}, {"top", top}, {"around", near}, {"you", you}});
    });
}

HttpReply ScoreService::PostEvents(std::string_view authorization, std::string_view body) {
    return Guarded([&] {
        HttpReply refusal;
        const auto player = Authorise(authorization, refusal);
        if (!player) return refusal;
        if (body.size() > limits_.maxEventBytes)
            return ErrorReply(413, "the batch is over " + std::to_string(limits_.maxEventBytes) + " bytes");
        std::vector<EventLine> lines;
        std::size_t number = 0;
        for (std::size_t at = 0; at < body.size();) {
            std::size_t end = body.find('\n', at);
            if (end == std::string_view::npos) end = body.size();
            std::string_view line = body.substr(at, end - at);
            // After a last line without a newline this lands one past the end of the body, which
            // ends the loop.
            at = end + 1;
            ++number;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty()) continue;
            // Tested before adding, so exactly maxEventLines non-blank lines are accepted and the
            // next one refuses the batch.
            if (lines.size() == limits_.maxEventLines)
                return ErrorReply(413, "the batch holds more than " + std::to_string(limits_.maxEventLines) + " lines");
            if (!json::parse(line, nullptr, false).is_object())
                return ErrorReply(422, "line " + std::to_string(number) + " is not a JSON object");
            // The line is kept as the client wrote it; parsing served only to check it.
            lines.push_back({std::string(line)});
        }
        // Reached only when the entire batch has passed, so a bad line near the end leaves no
        // earlier lines stored.
        storage_.AppendEvents(player->id, lines, now_());
        return JsonReply(202, {{"stored", lines.size()}});
    });
}

HttpReply ScoreService::Health() {
    try {
        storage_.Ping();
        return JsonReply(200, {{"status", "ok"}, {"storage", storage_.Kind()}});
    } catch (const StorageUnavailable& error) {
        std::cerr << "brellow-server: " << error.what() << "\n";
        return JsonReply(503, {{"error", "the score database cannot be reached"}, {"storage", storage_.Kind()}});
    }
}

}  // namespace server
