/*
 * Keeps players, runs, best scores, events and attempts in one SQLite file, read and written
 * through leased connections. Work starts with a Session, which takes either the single writer
 * connection or an idle reader and gives it back when it goes out of scope. Sessions cache
 * prepared statements per connection and turn failures into StorageUnavailable. Beside the file,
 * ranks_ holds the (score, run_seq) pair of each best score in memory, so a rank needs no counting
 * query. Migrate must run before ranks are asked for or runs recorded: it creates the tables and
 * fills ranks_, which RecordRun then keeps in step with its commits.
 */
#include "server/storage/SqliteStorage.h"

#include "server/storage/StorageMigrations.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace server {
namespace {

using platform::SqliteStatement;
using Step = SqliteStatement::Step;

// "Better" on the board: a higher best, or the same best accepted earlier.
constexpr const char* kAheadOf = "(b.score > ?1 OR (b.score = ?1 AND b.run_seq < ?2))";
// The mirror of kAheadOf. Both comparisons on run_seq are strict, so the player's own row matches
// neither and Around cannot list it twice. For a best of 500 with run_seq 7, a row 500/3 is ahead
// and a row 500/9 is behind. Both strings take the score as ?1 and the run_seq as ?2; Around binds
// its limit as ?3, so the numbers must stay in step.
constexpr const char* kBehind = "(b.score < ?1 OR (b.score = ?1 AND b.run_seq > ?2))";

// Wall-clock time since the Unix epoch, used to stamp applied migrations. The other times stored
// here come from the caller.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Expects the query to select player_id, name and score as its first three columns, in that order;
// later columns are ignored. The texts are copied, so the row outlives the statement's next step
// or reset.
BoardRow RowAt(const SqliteStatement& statement, std::int64_t rank) {
    return {rank, std::string(statement.ColumnText(0)), std::string(statement.ColumnText(1)), statement.ColumnInt64(2)};
}

}  // namespace

// Opens all connections up front, so a bad path fails here and not in the first request. When one
// fails to open, the exception closes those already opened.
SqliteStorage::SqliteStorage(const std::filesystem::path& path, int readers) : path_(path) {
    const auto open = [&] {
        platform::SqliteError error;
        auto db = platform::SqliteDatabase::Open(path, error);
        if (!db) throw StorageUnavailable("cannot open the database " + path.string() + ": " + error.message);
        // SQLite keeps this setting per connection, not in the file, so the writer and each reader
        // have to set it for themselves.
        if (!db->Exec("PRAGMA foreign_keys=ON"))
            throw StorageUnavailable("database " + path.string() + ": foreign keys: " + db->LastError().message);
        return std::make_unique<Connection>(Connection{std::move(*db), {}});
    };
    writer_ = open();
    // At least one reader is opened, even for a count of 0 or less: with an empty pool a read
    // session would wait forever.
    for (int i = 0; i < std::max(1, readers); ++i) idleReaders_.push_back(open());
}

SqliteStorage::~SqliteStorage() = default;

// Leases a connection for the life of the session. A writer holds writeMutex_ throughout, so write
// operations run one after another. A reader takes a connection out of the pool, or waits until
// one is returned. A method that has a session must not open another of the same kind: with one
// reader in the pool, the second lease would wait for the first, which cannot end. Helpers
// therefore work on the session they are given.
SqliteStorage::Session::Session(SqliteStorage& storage, bool write) : storage_(storage), write_(write) {
    if (write_) {
        storage_.writeMutex_.lock();
        connection_ = storage_.writer_.get();
        return;
    }
    std::unique_lock lock(storage_.readMutex_);
    storage_.readerFree_.wait(lock, [&] { return !storage_.idleReaders_.empty(); });
    reader_ = std::move(storage_.idleReaders_.back());
    storage_.idleReaders_.pop_back();
    connection_ = reader_.get();
}

// The statements are reset while the connection still belongs to this session; after the unlock or
// the push another thread may be using them.
SqliteStorage::Session::~Session() {
    // A statement left on a row would hold its read snapshot (and the WAL) while the connection rests.
    for (SqliteStatement* statement : used_) statement->Reset();
    if (write_) {
        storage_.writeMutex_.unlock();
        return;
    }
    {
        std::lock_guard lock(storage_.readMutex_);
        storage_.idleReaders_.push_back(std::move(reader_));
    }
    // One connection came back, so one waiting thread is enough to wake. It is notified after
    // readMutex_ is released and need not block on it again at once.
    storage_.readerFree_.notify_one();
}

// Takes the message from the connection's last error, so it has to be called before anything else
// runs on that connection. In the transactional methods it throws first and the catch block rolls
// back afterwards, which keeps the original reason in the message.
void SqliteStorage::Session::Fail(std::string_view what) {
    throw StorageUnavailable("database " + storage_.path_.string() + ": " + std::string(what) + ": " +
                             connection_->db.LastError().message);
}

// Returns the connection's cached statement for this exact SQL text, preparing it on first use.
// Asking for the same text again in one session resets the statement and loses its current row, so
// read the columns first. used_ keeps pointers into the cache until the session ends, so the
// container must not move its elements when another is added.
SqliteStatement& SqliteStorage::Session::Prepare(std::string_view sql) {
    auto found = connection_->statements.find(sql);
    if (found == connection_->statements.end()) {
        SqliteStatement statement = connection_->db.Prepare(sql);
        if (!statement) Fail("cannot prepare a statement");
        found = connection_->statements.emplace(std::string(sql), std::move(statement)).first;
    } else {
        found->second.Reset();
    }
    used_.push_back(&found->second);
    return found->second;
}

// For statements whose rows don't matter: one step carries out an INSERT, UPDATE or DELETE
// completely.
void SqliteStorage::Session::Run(SqliteStatement& statement, std::string_view what) {
    if (statement.Next() == Step::Error) Fail(what);
}

// Looks for the table first, because preparing a query on a missing table is an error in SQLite. A
// new file thus gives 0, and so does a migrations table with no rows, through COALESCE.
int SqliteStorage::Session::SchemaVersion() {
    SqliteStatement& exists = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'");
    const Step found = exists.Next();
    if (found == Step::Error) Fail("reading the schema");
    if (found == Step::Done) return 0;
    SqliteStatement& version = Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    if (version.Next() != Step::Row) Fail("reading the schema version");
    return static_cast<int>(version.ColumnInt64(0));
}

// The shared lock lets several readers ask at once and keeps them out while RecordRun or Migrate
// changes ranks_. It is released on return, which RecordRun relies on: it takes the same mutex
// exclusively a little later.
std::int64_t SqliteStorage::Session::RankOf(std::int64_t score, std::int64_t runSeq) {
    std::shared_lock lock(storage_.ranksMutex_);
    return storage_.ranks_.RankOf(score, runSeq);
}

int SqliteStorage::SchemaVersion() {
    Session s(*this, false);
    return s.SchemaVersion();
}

// Brings the file up to this server's schema, then loads ranks_. It holds the writer session to
// the end, so no run can be recorded between reading the board and filling ranks_. Calling it
// again applies nothing new and rebuilds ranks_ from the file.
void SqliteStorage::Migrate() {
    Session s(*this, true);
    if (!s.db().Exec(MigrationsTableSql())) s.Fail("creating the migrations table");
    const int stored = s.SchemaVersion();
    // Refuses a file from a newer server before changing its tables, since this code does not know
    // that layout.
    if (stored > kStorageSchemaVersion)
        throw StorageUnavailable("database " + path_.string() + " has schema version " + std::to_string(stored) +
                                 ", newer than this server's " + std::to_string(kStorageSchemaVersion));
    for (const StorageMigration& migration : StorageMigrations()) {
        // Each migration commits together with its own note. With version 2 stored and 3 and 4
        // pending, a failure in 4 leaves 3 in place and the next start resumes at 4. This needs
        // the list in ascending order, because only the highest noted version is compared.
        if (migration.version <= stored) continue;
        if (!s.db().Begin()) s.Fail("starting a migration");
        if (!s.db().Exec(MigrationSql(migration, SqlDialect::Sqlite))) {
            // The message is copied before Rollback, which runs on the same connection and may
            // replace its last error.
            const std::string why = s.db().LastError().message;
            s.db().Rollback();
            throw StorageUnavailable("database " + path_.string() + ": migration " + std::to_string(migration.version) +
                                     " failed: " + why);
        }
        SqliteStatement& note = s.Prepare("INSERT INTO schema_migrations (version, name, applied_at_ms) VALUES (?1, ?2, ?3)");
        note.BindInt64(1, migration.version);
        note.BindText(2, migration.name);
        note.BindInt64(3, NowMs());
        if (note.Next() == Step::Error || !s.db().Commit()) {
            const std::string why = s.db().LastError().message;
            s.db().Rollback();
            throw StorageUnavailable("database " + path_.string() + ": migration " + std::to_string(migration.version) +
                                     " not recorded: " + why);
        }
    }

    // The board as the file holds it.
    SqliteStatement& bests = s.Prepare("SELECT score, run_seq FROM best_scores");
    std::unique_lock ranks(ranksMutex_);
    // Starts from empty so that a repeated Migrate does not add pairs twice. Rows that another
    // process writes to the file don't reach ranks_ until the next load.
    ranks_.Clear();
    Step step;
    while ((step = bests.Next()) == Step::Row) ranks_.Add(bests.ColumnInt64(0), bests.ColumnInt64(1));
    if (step == Step::Error) s.Fail("reading the board");
}

bool SqliteStorage::CreatePlayer(const StoredPlayer& player) {
    Session s(*this, true);
    SqliteStatement& insert = s.Prepare(
        "INSERT INTO players (id, name, secret_salt, secret_hash, created_at_ms) VALUES (?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT (id) DO NOTHING");
    insert.BindText(1, player.id);
    insert.BindText(2, player.name);
    insert.BindText(3, player.secretSalt);
    insert.BindText(4, player.secretHash);
    insert.BindInt64(5, player.createdAtMs);
    s.Run(insert, "adding a player");
    // With DO NOTHING a taken id is no error but changes 0 rows, so the count tells a new player
    // from an existing one, whose row stays as it was. The count belongs to the connection, and
    // the session still holds the writer, so no other insert can come between.
    return sqlite3_changes(s.db().Handle()) == 1;
}

std::optional<StoredPlayer> SqliteStorage::FindPlayer(std::string_view id) {
    Session s(*this, false);
    SqliteStatement& find =
        s.Prepare("SELECT id, name, secret_salt, secret_hash, created_at_ms FROM players WHERE id = ?1");
    find.BindText(1, id);
    const Step step = find.Next();
    if (step == Step::Error) s.Fail("finding a player");
    if (step == Step::Done) return std::nullopt;
    return StoredPlayer{std::string(find.ColumnText(0)), std::string(find.ColumnText(1)),
                        std::string(find.ColumnText(2)), std::string(find.ColumnText(3)), find.ColumnInt64(4)};
}

// Gives the rank and best score as they stood when the run was accepted, not as they are now.
std::optional<RunReceipt> SqliteStorage::FindRun(std::string_view player, std::string_view run) {
    Session s(*this, false);
    SqliteStatement& find = s.Prepare(
        "SELECT score, digest, rank_at_accept, best_at_accept FROM runs WHERE player_id = ?1 AND run_id = ?2");
    find.BindText(1, player);
    find.BindText(2, run);
    const Step step = find.Next();
    if (step == Step::Error) s.Fail("finding a run");
    if (step == Step::Done) return std::nullopt;
    return RunReceipt{find.ColumnInt64(0), std::string(find.ColumnText(1)), find.ColumnInt64(2), find.ColumnInt64(3)};
}

// Records a run in one transaction: look for the same run id, claim the replay, insert the run,
// raise the best score, compute the rank and store it as the receipt. ranks_ changes last, after
// the commit. Sending the same run again is harmless and returns the first receipt.
RecordedRun SqliteStorage::RecordRun(const NewRun& run) {
    Session s(*this, true);
    if (!s.db().Begin()) s.Fail("starting to keep a run");
    try {
        SqliteStatement& earlier = s.Prepare(
            "SELECT score, digest, rank_at_accept, best_at_accept FROM runs WHERE player_id = ?1 AND run_id = ?2");
        earlier.BindText(1, run.player);
        earlier.BindText(2, run.run);
        const Step found = earlier.Next();
        if (found == Step::Error) s.Fail("finding a run");
        if (found == Step::Row) {
            RecordedRun answer;
            answer.receipt = {earlier.ColumnInt64(0), std::string(earlier.ColumnText(1)), earlier.ColumnInt64(2),
                              earlier.ColumnInt64(3)};
            // The same player and run id with the same digest is a resend; another digest means
            // different content under a used id. Both answers carry the earlier receipt, copied
            // out of the row before the rollback ends the statement's read.
            answer.outcome = answer.receipt.digest == run.digest ? RunOutcome::Repeated : RunOutcome::Conflict;
            s.db().Rollback();
            return answer;
        }

        // Inserts a claim if the replay has no owner yet, then reads the owner back, which covers
        // both cases with one check. The player may use their own replay again under another run
        // id; a replay owned by someone else ends the operation with nothing stored.
        SqliteStatement& claim = s.Prepare(
            "INSERT INTO replay_owners (replay_hash, player_id) VALUES (?1, ?2) ON CONFLICT (replay_hash) DO NOTHING");
        claim.BindText(1, run.replayHash);
        claim.BindText(2, run.player);
        s.Run(claim, "claiming a replay");
        SqliteStatement& owner = s.Prepare("SELECT player_id FROM replay_owners WHERE replay_hash = ?1");
        owner.BindText(1, run.replayHash);
        if (owner.Next() != Step::Row) s.Fail("reading a replay's owner");
        if (owner.ColumnText(0) != run.player) {
            s.db().Rollback();
            return {RunOutcome::ReplayTaken, {}};
        }

        // Rank and best score are not known yet, so zeros hold their place. The UPDATE below fills
        // them in before the commit, and other connections never see the zeros.
        SqliteStatement& insert = s.Prepare(
            "INSERT INTO runs (player_id, run_id, score, digest, accepted_at_ms, rank_at_accept, best_at_accept) "
            "VALUES (?1, ?2, ?3, ?4, ?5, 0, 0)");
        insert.BindText(1, run.player);
        insert.BindText(2, run.run);
        insert.BindInt64(3, run.score);
        insert.BindText(4, run.digest);
        insert.BindInt64(5, run.acceptedAtMs);
        s.Run(insert, "keeping a run");
        // Has to be read before the insert into best_scores, which can change the connection's
        // last rowid. This number is both the key for the receipt's UPDATE and the tie-breaker on
        // the board.
        const std::int64_t runSeq = sqlite3_last_insert_rowid(s.db().Handle());

        // The old pair is read before the upsert overwrites it, because ranks_ needs exactly that
        // pair to remove the old entry.
        SqliteStatement& before = s.Prepare("SELECT score, run_seq FROM best_scores WHERE player_id = ?1");
        before.BindText(1, run.player);
        const Step had = before.Next();
        if (had == Step::Error) s.Fail("reading the best score");
        const bool hadBest = had == Step::Row;
        const std::int64_t oldScore = hadBest ? before.ColumnInt64(0) : 0;
        const std::int64_t oldSeq = hadBest ? before.ColumnInt64(1) : 0;

        // An equal score does not move the player: the earlier acceptance keeps the place.
        SqliteStatement& raise = s.Prepare(
            "INSERT INTO best_scores (player_id, score, run_seq) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (player_id) DO UPDATE SET score = excluded.score, run_seq = excluded.run_seq "
            "WHERE excluded.score > best_scores.score");
        raise.BindText(1, run.player);
        raise.BindInt64(2, run.score);
        raise.BindInt64(3, runSeq);
        s.Run(raise, "raising the best score");

        // Read back instead of derived, since the upsert may have left the old row alone. With a
        // best of 500 and a new run of 450, this gives 500 and the old run_seq, and the receipt
        // shows the rank of the 500.
        SqliteStatement& best = s.Prepare("SELECT score, run_seq FROM best_scores WHERE player_id = ?1");
        best.BindText(1, run.player);
        if (best.Next() != Step::Row) s.Fail("reading the best score");
        const std::int64_t bestScore = best.ColumnInt64(0);
        const std::int64_t bestSeq = best.ColumnInt64(1);
        // The player's old best is behind the new one, so it never counts as ahead of it.
        const std::int64_t rank = s.RankOf(bestScore, bestSeq);

        SqliteStatement& receipt = s.Prepare("UPDATE runs SET rank_at_accept = ?1, best_at_accept = ?2 WHERE seq = ?3");
        receipt.BindInt64(1, rank);
        receipt.BindInt64(2, bestScore);
        receipt.BindInt64(3, runSeq);
        s.Run(receipt, "keeping the run's receipt");
        // Readers see the file and the ranks change together.
        std::unique_lock ranks(ranksMutex_);
        // A failed commit throws before ranks_ is touched, so ranks_ holds no pair that the file
        // lacks. The exclusive lock is let go as the exception leaves the block.
        if (!s.db().Commit()) s.Fail("committing a run");
        // A changed run_seq means the best score moved. Going from 500/7 to 600/12 removes the
        // first pair and adds the second; a run of 450 leaves 500/7 and ranks_ alone. A player's
        // first run has nothing to remove.
        if (!hadBest || oldSeq != bestSeq) {
            if (hadBest) ranks_.Remove(oldScore, oldSeq);
            ranks_.Add(bestScore, bestSeq);
        }
        return {RunOutcome::Recorded, {run.score, run.digest, rank, bestScore}};
    } catch (...) {
        s.db().Rollback();
        throw;
    }
}

// An empty result means the player has no accepted run, which differs from a best score of 0.
std::optional<std::int64_t> SqliteStorage::BestScore(std::string_view player) {
    Session s(*this, false);
    SqliteStatement& best = s.Prepare("SELECT score FROM best_scores WHERE player_id = ?1");
    best.BindText(1, player);
    const Step step = best.Next();
    if (step == Step::Error) s.Fail("reading a best score");
    if (step == Step::Done) return std::nullopt;
    return best.ColumnInt64(0);
}

// Ranks come from the position in the result: the size before each push, plus one, so the first
// row gets 1. The order matches kAheadOf, which keeps these ranks in line with those of Rank. A
// limit of 0 gives an empty list.
std::vector<BoardRow> SqliteStorage::Top(int limit) {
    Session s(*this, false);
    SqliteStatement& top = s.Prepare(
        "SELECT b.player_id, p.name, b.score FROM best_scores b JOIN players p ON p.id = b.player_id "
        "ORDER BY b.score DESC, b.run_seq ASC LIMIT ?1");
    top.BindInt64(1, limit);
    std::vector<BoardRow> rows;
    Step step;
    while ((step = top.Next()) == Step::Row) rows.push_back(RowAt(top, static_cast<std::int64_t>(rows.size()) + 1));
    if (step == Step::Error) s.Fail("reading the board");
    return rows;
}

std::optional<BoardRow> SqliteStorage::Rank(std::string_view player) {
    Session s(*this, false);
    SqliteStatement& mine = s.Prepare(
        "SELECT b.player_id, p.name, b.score, b.run_seq FROM best_scores b JOIN players p ON p.id = b.player_id "
        "WHERE b.player_id = ?1");
    mine.BindText(1, player);
    const Step step = mine.Next();
    if (step == Step::Error) s.Fail("reading a rank");
    if (step == Step::Done) return std::nullopt;
    return RowAt(mine, s.RankOf(mine.ColumnInt64(2), mine.ColumnInt64(3)));
}

// Returns the player's row with up to `neighbours` rows on each side, best first, or nothing when
// the player is not on the board. Near either end of the board that side is simply shorter.
std::vector<BoardRow> SqliteStorage::Around(std::string_view player, int neighbours) {
    Session s(*this, false);
    SqliteStatement& mine = s.Prepare(
        "SELECT b.player_id, p.name, b.score, b.run_seq FROM best_scores b JOIN players p ON p.id = b.player_id "
        "WHERE b.player_id = ?1");
    mine.BindText(1, player);
    // The statement stays on its row until the session ends. SQLite therefore keeps the read
    // transaction open, and both neighbour queries see the same state of the file as this one.
    const Step found = mine.Next();
    if (found == Step::Error) s.Fail("reading a rank");
    if (found == Step::Done) return {};
    const std::int64_t score = mine.ColumnInt64(2);
    const std::int64_t runSeq = mine.ColumnInt64(3);
    const BoardRow own = RowAt(mine, s.RankOf(score, runSeq));

    // The two calls below differ in SQL text, so each has its own cached statement. Rows get rank
    // 0 here, because their distance from the player is known only once the list is complete.
    const auto neighboursOf = [&](const char* where, const char* order) {
        SqliteStatement& rows = s.Prepare(std::string("SELECT b.player_id, p.name, b.score FROM best_scores b JOIN players p "
                                                   "ON p.id = b.player_id WHERE ") +
                                       where + " ORDER BY " + order + " LIMIT ?3");
        rows.BindInt64(1, score);
        rows.BindInt64(2, runSeq);
        rows.BindInt64(3, neighbours);
        std::vector<BoardRow> found;
        Step step;
        while ((step = rows.Next()) == Step::Row) found.push_back(RowAt(rows, 0));
        if (step == Step::Error) s.Fail("reading the board around a player");
        return found;
    };
    // Nearest first on both sides.
    std::vector<BoardRow> above = neighboursOf(kAheadOf, "b.score ASC, b.run_seq DESC");
    std::vector<BoardRow> below = neighboursOf(kBehind, "b.score DESC, b.run_seq ASC");

    std::vector<BoardRow> rows;
    rows.reserve(above.size() + 1 + below.size());
    // `above` starts with the nearest row, so it is walked backwards to put the best first. With
    // an own rank of 10 and two rows above, i = 1 gets rank 8 and i = 0 gets 9; below, the ranks
    // go on with 11 and 12. Testing before decrementing lets the unsigned index stop at 0 and
    // skips an empty list.
    for (std::size_t i = above.size(); i-- > 0;) {
        above[i].rank = own.rank - static_cast<std::int64_t>(i) - 1;
        rows.push_back(std::move(above[i]));
    }
    rows.push_back(own);
    for (std::size_t i = 0; i < below.size(); ++i) {
        below[i].rank = own.rank + static_cast<std::int64_t>(i) + 1;
        rows.push_back(std::move(below[i]));
    }
    return rows;
}

// best_scores has one row per player, so this counts players with an accepted run, not runs.
std::int64_t SqliteStorage::TotalOnBoard() {
    Session s(*this, false);
    SqliteStatement& count = s.Prepare("SELECT COUNT(*) FROM best_scores");
    if (count.Next() != Step::Row) s.Fail("counting the board");
    return count.ColumnInt64(0);
}

// Stores all lines or none: a failure on any of them rolls back those before it. The lines share
// one received time, and their order is kept by seq, which RecentEvents sorts on.
void SqliteStorage::AppendEvents(std::string_view player, const std::vector<EventLine>& lines,
                                 std::int64_t receivedAtMs) {
    Session s(*this, true);
    if (!s.db().Begin()) s.Fail("starting to keep events");
    try {
        SqliteStatement& insert = s.Prepare("INSERT INTO events (player_id, received_at_ms, line) VALUES (?1, ?2, ?3)");
        for (const EventLine& line : lines) {
            // SQLite does not accept new bindings on a statement that has been stepped and not
            // reset, so each round starts with a reset.
            insert.Reset();
            insert.BindText(1, player);
            insert.BindInt64(2, receivedAtMs);
            insert.BindText(3, line.line);
            s.Run(insert, "keeping an event");
        }
        if (!s.db().Commit()) s.Fail("committing events");
    } catch (...) {
        s.db().Rollback();
        throw;
    }
}

std::int64_t SqliteStorage::EventCount() {
    Session s(*this, false);
    SqliteStatement& count = s.Prepare("SELECT COUNT(*) FROM events");
    if (count.Next() != Step::Row) s.Fail("counting events");
    return count.ColumnInt64(0);
}

// Newest first, by order of insertion and not by received time, which is the same for all lines of
// one batch.
std::vector<EventLine> SqliteStorage::RecentEvents(std::string_view player, int limit) {
    Session s(*this, false);
    SqliteStatement& recent = s.Prepare("SELECT line FROM events WHERE player_id = ?1 ORDER BY seq DESC LIMIT ?2");
    recent.BindText(1, player);
    recent.BindInt64(2, limit);
    std::vector<EventLine> lines;
    Step step;
    while ((step = recent.Next()) == Step::Row) lines.push_back({std::string(recent.ColumnText(0))});
    if (step == Step::Error) s.Fail("reading events");
    return lines;
}

// Notes this attempt and returns how many the player made in the window, this one included.
// Deleting, inserting and counting happen in one transaction under the writer, so two attempts at
// once cannot get the same view of the count.
std::int64_t SqliteStorage::NoteAttempt(std::string_view player, std::int64_t nowMs, std::int64_t windowMs) {
    Session s(*this, true);
    if (!s.db().Begin()) s.Fail("starting to note an attempt");
    try {
        // Attempts that left the window are of no further use.
        SqliteStatement& forget = s.Prepare("DELETE FROM attempts WHERE player_id = ?1 AND at_ms <= ?2");
        forget.BindText(1, player);
        forget.BindInt64(2, nowMs - windowMs);
        s.Run(forget, "forgetting old attempts");
        SqliteStatement& note = s.Prepare("INSERT INTO attempts (player_id, at_ms) VALUES (?1, ?2)");
        note.BindText(1, player);
        note.BindInt64(2, nowMs);
        s.Run(note, "noting an attempt");
        // The window leaves out its start and includes its end. With nowMs 10000 and windowMs
        // 1000, an attempt at 9000 is deleted above and those from 9001 to 10000 count. Attempts
        // stamped later than nowMs stay stored but are not counted.
        SqliteStatement& count = s.Prepare("SELECT COUNT(*) FROM attempts WHERE player_id = ?1 AND at_ms > ?2 AND at_ms <= ?3");
        count.BindText(1, player);
        count.BindInt64(2, nowMs - windowMs);
        count.BindInt64(3, nowMs);
        if (count.Next() != Step::Row) s.Fail("counting attempts");
        const std::int64_t attempts = count.ColumnInt64(0);
        if (!s.db().Commit()) s.Fail("committing an attempt");
        return attempts;
    } catch (...) {
        s.db().Rollback();
        throw;
    }
}

// Reads a real table, so it checks the file and not just the open connection. It needs the table
// that Migrate creates, and it waits for a free reader like any other read.
void SqliteStorage::Ping() {
    Session s(*this, false);
    SqliteStatement& ping = s.Prepare("SELECT COUNT(*) FROM schema_migrations");
    if (ping.Next() != Step::Row) s.Fail("answering a ping");
}

}  // namespace server
