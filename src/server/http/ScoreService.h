// The score service's endpoints: players, verified scores, the board,
// analytics events and health, over any Storage and a verifier pool.
// Every answer is JSON; every error `{"error": "..."}`.
#pragma once

#include "server/http/HttpReply.h"
#include "server/http/ServiceLimits.h"
#include "server/pool/VerifierPool.h"
#include "server/storage/Storage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class ScoreService {
public:
    /// `now` gives milliseconds since the epoch (a test's own clock, or the system's).
    ScoreService(Storage& storage, VerifierPool& verifiers, ServiceLimits limits,
                 std::function<std::int64_t()> now = {});

    /// POST /v1/players from `clientAddress` (the peer's IP address)
    [[nodiscard]] HttpReply RegisterPlayer(std::string_view clientAddress);
    /// POST /v1/scores, `authorization` the header's value (empty when absent)
    [[nodiscard]] HttpReply SubmitScore(std::string_view authorization, std::string_view body);
    /// GET /v1/leaderboard; `limit` and `around` the query's values, null when absent
    [[nodiscard]] HttpReply Leaderboard(const std::string* limit, const std::string* around);
    /// POST /v1/events
    [[nodiscard]] HttpReply PostEvents(std::string_view authorization, std::string_view body);
    /// GET /healthz
    [[nodiscard]] HttpReply Health();

    [[nodiscard]] const ServiceLimits& limits() const { return limits_; }

private:
    /// The authorised player, or the 401 to answer.
    [[nodiscard]] std::optional<StoredPlayer> Authorise(std::string_view authorization, HttpReply& refusal);
    /// The 429 to answer when this attempt under `key` makes more than `allowed` in the window.
    [[nodiscard]] std::optional<HttpReply> OverLimit(std::string_view key, std::int64_t nowMs, std::int64_t allowed,
                                                     const std::string& what);
    /// Any endpoint's work, with a database fault answered 503.
    [[nodiscard]] HttpReply Guarded(const std::function<HttpReply()>& work);

    Storage& storage_;
    VerifierPool& verifiers_;
    ServiceLimits limits_;
    std::function<std::int64_t()> now_;
};

}  // namespace server
