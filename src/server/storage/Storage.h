// What the score server keeps: players, accepted runs, each player's best
// score (the board), analytics events and recent submission attempts.
// One abstract class so that one machine runs on an embedded SQLite file and
// a larger set-up on one PostgreSQL database shared by several server
// processes; both keep the same schema, brought up by numbered migrations.
//
// Every method may be called from any thread at once. A database that cannot
// be reached or fails a statement throws StorageUnavailable (the server
// answers 503 and the client retries); nothing else throws. Values from
// clients only ever reach SQL as bound parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace server {

/// The schema version that Migrate brings every back end to.
inline constexpr int kStorageSchemaVersion = 2;

/// The database failed or could not be reached; the message names what failed.
class StorageUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A registered player. The secret itself is never stored: only a salt and
/// the hash of salt and secret (see auth/PlayerSecret.h).
struct StoredPlayer {
    std::string id;
    std::string name;
    std::string secretSalt;  ///< hex
    std::string secretHash;  ///< hex
    std::int64_t createdAtMs = 0;
};

/// A run the server verified and is about to keep. `digest` identifies what
/// was sent (score and replay text), so a retry can be told from a different
/// run sent under the same id; `replayHash` identifies what the replay plays
/// (its screened commands), so a copy sent by another player is known.
struct NewRun {
    std::string player;
    std::string run;
    std::int64_t score = 0;
    std::string digest;
    std::int64_t acceptedAtMs = 0;
    std::string replayHash;
};

/// What a run's acceptance answered: the player's rank and best score on the
/// board right after it was kept. Kept with the run, so a retry gets the
/// same answer.
struct RunReceipt {
    std::int64_t score = 0;
    std::string digest;
    std::int64_t rank = 0;
    std::int64_t best = 0;
};

enum class RunOutcome {
    Recorded,   ///< new: kept, the board updated
    Repeated,   ///< this player already sent this run id with the same digest: nothing changed
    Conflict,   ///< this player already sent this run id with another digest: nothing changed
    ReplayTaken,  ///< the replay was accepted for another player: nothing changed, no receipt
};

struct RecordedRun {
    RunOutcome outcome = RunOutcome::Recorded;
    RunReceipt receipt;  ///< the stored run's receipt (the first one for Repeated and Conflict)
};

/// One line of the board. Ranks start at 1: each player's best accepted
/// score, higher first, ties by earlier acceptance of that best.
struct BoardRow {
    std::int64_t rank = 0;
    std::string player;
    std::string name;
    std::int64_t score = 0;
};

/// One analytics line as a client sent it (a JSON object, already checked).
struct EventLine {
    std::string line;
};

class Storage {
public:
    virtual ~Storage() = default;

    /// "sqlite" or "postgresql", as /healthz names it.
    [[nodiscard]] virtual std::string_view Kind() const = 0;

    /// Brings the schema up to kStorageSchemaVersion, applying each missing
    /// migration in order in its own transaction; a no-op when up to date.
    /// Throws StorageUnavailable when the stored schema is newer than this
    /// program knows.
    virtual void Migrate() = 0;
    /// The highest migration applied (0 on an empty database).
    [[nodiscard]] virtual int SchemaVersion() = 0;

    /// False (and nothing stored) when the id is taken.
    [[nodiscard]] virtual bool CreatePlayer(const StoredPlayer& player) = 0;
    [[nodiscard]] virtual std::optional<StoredPlayer> FindPlayer(std::string_view id) = 0;

    /// The receipt of a run this player already sent under this id.
    [[nodiscard]] virtual std::optional<RunReceipt> FindRun(std::string_view player, std::string_view run) = 0;
    /// Keeps a verified run and raises the player's best when it beats it, in
    /// one transaction; two submissions of the same run at once keep one.
    /// A replay hash is owned by the first player a run with it is kept for;
    /// the same player may send it again under another run id.
    /// The player must exist.
    virtual RecordedRun RecordRun(const NewRun& run) = 0;

    /// The player's best accepted score; nothing before a first accepted run.
    [[nodiscard]] virtual std::optional<std::int64_t> BestScore(std::string_view player) = 0;
    /// The first `limit` rows of the board.
    [[nodiscard]] virtual std::vector<BoardRow> Top(int limit) = 0;
    /// The player's row; nothing when the player has no accepted run.
    [[nodiscard]] virtual std::optional<BoardRow> Rank(std::string_view player) = 0;
    /// The player's row with up to `neighbours` rows above and below, in
    /// board order; empty when the player has no accepted run.
    [[nodiscard]] virtual std::vector<BoardRow> Around(std::string_view player, int neighbours) = 0;
    /// Players on the board (with at least one accepted run).
    [[nodiscard]] virtual std::int64_t TotalOnBoard() = 0;

    /// Keeps a batch of analytics lines from one player, all or none.
    virtual void AppendEvents(std::string_view player, const std::vector<EventLine>& lines, std::int64_t receivedAtMs) = 0;
    /// Events kept so far (for the designers' exports and the tests).
    [[nodiscard]] virtual std::int64_t EventCount() = 0;
    /// The most recent `limit` lines a player sent, newest first.
    [[nodiscard]] virtual std::vector<EventLine> RecentEvents(std::string_view player, int limit) = 0;

    /// Notes one attempt under `key` at `nowMs` and answers how many attempts,
    /// this one included, fall within (nowMs - windowMs, nowMs]. The key is a
    /// player's id (submissions) or a client's address key (registrations,
    /// see ScoreService). Kept in the database so that several server
    /// processes share the limit.
    virtual std::int64_t NoteAttempt(std::string_view key, std::int64_t nowMs, std::int64_t windowMs) = 0;

    /// Throws StorageUnavailable when the database cannot answer a query.
    virtual void Ping() = 0;
};

}  // namespace server
