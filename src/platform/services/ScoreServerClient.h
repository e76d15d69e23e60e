// The game's side of the score server: registers the player once, sends each
// submitted run (its score and replay) and reads the global board. Every
// submission is stored before it is sent and removed only when the server
// has answered it for good (accepted, already accepted, or refused as not a
// valid run); with no network, a server error or "too many" it stays and is
// sent again later, waiting longer each time. The run's id goes with it, so
// a resent run is never counted twice. One request is out at a time; none
// ever waits inside a frame.
//
// The player's id and secret and the queue live in one text entry beside the
// save (a table of its database, a localStorage entry), never among the
// store's own entries, so no recording or replay holds them; the secret is
// never logged.
#pragma once

#include "platform/services/GlobalBoard.h"
#include "platform/services/HttpClient.h"
#include "platform/services/TextEntry.h"

#include "engine/WallClock.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace platform {

class ScoreServerClient {
public:
    /// `http` and `clock` must outlive this; `storage` keeps the player and the queue.
    ScoreServerClient(HttpClient& http, std::unique_ptr<TextEntry> storage, const engine::WallClock& clock);

    /// Stores the run's submission (a new run id), to be sent from the next Update on.
    void Submit(std::int64_t score, std::string replay);
    /// Hands over the answers that came and sends what is due; call once a frame.
    void Update();
    /// Reads the board again (the view has opened, a score was accepted).
    void RefreshBoard() { boardWanted_ = true; }

    [[nodiscard]] const GlobalBoard& board() const { return board_; }
    [[nodiscard]] std::size_t queued() const { return queue_.size(); }
    [[nodiscard]] bool registered() const { return !player_.empty(); }
    [[nodiscard]] bool busy() const { return busy_; }

    /// Back-off after a failed attempt: the first wait, and the longest.
    static constexpr double kFirstRetrySeconds = 2;
    static constexpr double kLongestRetrySeconds = 300;

private:
    struct Submission {
        std::string run;
        std::int64_t score = 0;
        std::string replay;
    };

    void Load();
    void Save();
    void Register();
    void SendFront();
    void ReadBoard();
    /// Sends `request` with the player's credentials; `onDone` on its answer.
    void Send(HttpRequest request, bool authorised, HttpClient::OnDone onDone);
    /// The attempt failed without a final answer: wait longer before the next.
    void BackOff(const HttpResponse& response, std::string_view what);
    void Succeeded() { failures_ = 0; }

    HttpClient& http_;
    std::unique_ptr<TextEntry> storage_;
    const engine::WallClock& clock_;
    std::string player_, secret_, name_;
    std::deque<Submission> queue_;
    GlobalBoard board_;
    bool boardWanted_ = true;
    bool busy_ = false;
    int failures_ = 0;                 // in a row, for the back-off
    std::int64_t nextAttemptMicros_ = 0;
};

}  // namespace platform
