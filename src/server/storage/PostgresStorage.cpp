/*
 * Keeps players, runs, the board, events and attempts in PostgreSQL over a shared pool of
 * connections. An operation hands Use a body that opens a transaction, runs statements PrepareAll
 * prepared on that connection, and copies the result out. Use leases the connection, turns
 * failures into StorageUnavailable and repeats a body once where its caller marked that as safe. A
 * body that writes must commit, for a transaction left uncommitted is rolled back. Migrate has to
 * have created the tables before the other operations can use them.
 */
#include "server/storage/PostgresStorage.h"

#include "server/storage/StorageMigrations.h"

#include <libpq-fe.h>

#include <chrono>
#include <map>
#include <optional>
#include <utility>

namespace server {
namespace {

// Advisory lock keys: the first names this server's locks in a database
// other programs may share.
constexpr int kLockSpace = 0x42726c77;  // "Brlw"
constexpr int kMigrationLock = 1;
// A space of its own, because the second key there is a hash of a player id and could otherwise
// equal kMigrationLock.
constexpr int kAttemptLockSpace = kLockSpace + 1;

constexpr auto kWaitForFreeConnection = std::chrono::seconds(10);

struct Statement {
    const char* name;
    const char* sql;
};

// The board's order: higher best first, then the earlier acceptance of it.
// Each side of a player is read as two index ranges (its own score, then the
// scores beyond it), so neither scans the board.
constexpr const char* kRowsAbove =
    "SELECT r.player_id, p.name, r.score FROM ("
    "(SELECT player_id, score, run_seq FROM best_scores WHERE score = $1 AND run_seq < $2 "
    "ORDER BY run_seq DESC LIMIT $3) UNION ALL "
    "(SELECT player_id, score, run_seq FROM best_scores WHERE score > $1 "
    "ORDER BY score ASC, run_seq DESC LIMIT $3)) r JOIN players p ON p.id = r.player_id "
    "ORDER BY r.score ASC, r.run_seq DESC LIMIT $3";
// The mirror of kRowsAbove. For a player at 700 with run_seq 9, the first range gives others at
// 700 with a later run_seq, the second scores under 700. Either range alone may fill the limit, so
// both carry it, and the outer ORDER BY is needed because UNION ALL promises no order.
constexpr const char* kRowsBelow =
    "SELECT r.player_id, p.name, r.score FROM ("
    "(SELECT player_id, score, run_seq FROM best_scores WHERE score = $1 AND run_seq > $2 "
    "ORDER BY run_seq ASC LIMIT $3) UNION ALL "
    "(SELECT player_id, score, run_seq FROM best_scores WHERE score < $1 "
    "ORDER BY score DESC, run_seq ASC LIMIT $3)) r JOIN players p ON p.id = r.player_id "
    "ORDER BY r.score DESC, r.run_seq ASC LIMIT $3";

// Calls find a statement by name, pass parameters by position and read results by column number,
// so a changed name or order still compiles and goes wrong only when run.
constexpr Statement kStatements[] = {
    {"schema_exists", "SELECT to_regclass('schema_migrations') IS NOT NULL"},
    {"schema_version", "SELECT COALESCE(MAX(version), 0) FROM schema_migrations"},
    {"note_migration", "INSERT INTO schema_migrations (version, name, applied_at_ms) VALUES ($1, $2, $3)"},
    {"migration_lock", "SELECT pg_advisory_xact_lock($1, $2)"},
    {"create_player",
     "INSERT INTO players (id, name, secret_salt, secret_hash, created_at_ms) VALUES ($1, $2, $3, $4, $5) "
     "ON CONFLICT (id) DO NOTHING"},
    {"find_player", "SELECT id, name, secret_salt, secret_hash, created_at_ms FROM players WHERE id = $1"},
    {"find_run", "SELECT score, digest, rank_at_accept, best_at_accept FROM runs WHERE player_id = $1 AND run_id = $2"},
    // A second submission of the same run waits here for the first one's
    // transaction, then finds its row.
    {"insert_run",
     "INSERT INTO runs (player_id, run_id, score, digest, accepted_at_ms, rank_at_accept, best_at_accept) "
     "VALUES ($1, $2, $3, $4, $5, 0, 0) ON CONFLICT (player_id, run_id) DO NOTHING RETURNING seq"},
    // A second player's claim waits for the first one's transaction, then finds its owner.
    {"claim_replay",
     "INSERT INTO replay_owners (replay_hash, player_id) VALUES ($1, $2) ON CONFLICT (replay_hash) DO NOTHING"},
    {"replay_owner", "SELECT player_id FROM replay_owners WHERE replay_hash = $1"},
    // An equal score does not move the player: the earlier acceptance keeps the place.
    {"raise_best",
     "INSERT INTO best_scores (player_id, score, run_seq) VALUES ($1, $2, $3) ON CONFLICT (player_id) "
     "DO UPDATE SET score = EXCLUDED.score, run_seq = EXCLUDED.run_seq WHERE EXCLUDED.score > best_scores.score"},
    {"best_of", "SELECT score, run_seq FROM best_scores WHERE player_id = $1"},
    {"rank_of",
     "SELECT 1 + (SELECT COUNT(*) FROM best_scores WHERE score > $1) "
     "+ (SELECT COUNT(*) FROM best_scores WHERE score = $1 AND run_seq < $2)"},
    {"keep_receipt", "UPDATE runs SET rank_at_accept = $1, best_at_accept = $2 WHERE seq = $3"},
    {"top",
     "SELECT b.player_id, p.name, b.score FROM best_scores b JOIN players p ON p.id = b.player_id "
     "ORDER BY b.score DESC, b.run_seq ASC LIMIT $1"},
    {"row_of",
     "SELECT b.player_id, p.name, b.score, b.run_seq FROM best_scores b JOIN players p ON p.id = b.player_id "
     "WHERE b.player_id = $1"},
    {"rows_above", kRowsAbove},
    {"rows_below", kRowsBelow},
    {"total", "SELECT COUNT(*) FROM best_scores"},
    {"add_event", "INSERT INTO events (player_id, received_at_ms, line) VALUES ($1, $2, $3)"},
    {"event_count", "SELECT COUNT(*) FROM events"},
    {"recent_events", "SELECT line FROM events WHERE player_id = $1 ORDER BY seq DESC LIMIT $2"},
    // One player's attempts are counted one at a time, whichever server process notes them.
    {"attempt_lock", "SELECT pg_advisory_xact_lock($1, hashtext($2))"},
    {"forget_attempts", "DELETE FROM attempts WHERE player_id = $1 AND at_ms <= $2"},
    {"note_attempt", "INSERT INTO attempts (player_id, at_ms) VALUES ($1, $2)"},
    {"count_attempts", "SELECT COUNT(*) FROM attempts WHERE player_id = $1 AND at_ms > $2 AND at_ms <= $3"},
    {"ping", "SELECT COUNT(*) FROM schema_migrations"},
};

void PrepareAll(pqxx::connection& connection) {
    for (const Statement& statement : kStatements) connection.prepare(statement.name, statement.sql);
}

// The keywords a connection string or URI sets, with their values; nothing
// when libpq cannot parse it.
std::optional<std::map<std::string, std::string>> ConnectionKeywords(const std::string& connection) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &error);
    if (error) PQfreemem(error);
    if (!options) return std::nullopt;
    std::map<std::string, std::string> keywords;
    for (const PQconninfoOption* option = options; option->keyword; ++option) {
        // libpq lists the keywords the string leaves out with a null value; an empty value is
        // treated the same, so the map holds only what was really set.
        if (option->val && *option->val) keywords[option->keyword] = option->val;
    }
    PQconninfoFree(options);
    return keywords;
}

std::string OneLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

// The connection went, or the server is going: another connection may do.
bool ConnectionLost(const std::exception& error) {
    // in_doubt_error means the connection broke during the commit, so the work may or may not have
    // been kept; a repeat is right only for what is marked Repeat::Safe.
    if (dynamic_cast<const pqxx::broken_connection*>(&error) || dynamic_cast<const pqxx::in_doubt_error*>(&error)) {
        return true;
    }
    if (const auto* sql = dynamic_cast<const pqxx::sql_error*>(&error)) {
        const std::string& state = sql->sqlstate();
        // Prefix tests on SQLSTATE: class 08 is connection exceptions and 57P covers shutdowns
        // such as 57P01, while 57014, a cancelled query, does not match.
        return state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0;
    }
    return false;
}

// A transaction that lost to another one at once; running it again succeeds.
bool LostARace(const std::exception& error) {
    const auto* sql = dynamic_cast<const pqxx::sql_error*>(&error);
    // 40001 is a serialization failure and 40P01 a deadlock; the server rolled the transaction
    // back in both, so nothing of it can be applied twice.
    return sql && (sql->sqlstate() == "40001" || sql->sqlstate() == "40P01");
}

// PostgreSQL's text cannot hold a NUL byte, and libpq would cut the value at
// it: refused, never stored shortened.
std::string Text(std::string_view value) {
    if (value.find('\0') != std::string_view::npos) {
        throw StorageUnavailable("text with a NUL byte cannot be stored in PostgreSQL");
    }
    return std::string(value);
}

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Reads player id, name and score from columns 0 to 2, an order that top, row_of, rows_above and
// rows_below share; the rank comes from the caller.
BoardRow RowAt(const pqxx::row& row, std::int64_t rank) {
    return {rank, row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::int64_t>()};
}

RunReceipt ReceiptAt(const pqxx::row& row) {
    return {row[0].as<std::int64_t>(), row[1].as<std::string>(), row[2].as<std::int64_t>(), row[3].as<std::int64_t>()};
}

// Counts the bests ahead and adds 1. With bests of 900, 700 (run_seq 4) and 700 (run_seq 9), the
// last gets 1 + 1 + 1 = 3.
std::int64_t RankOf(pqxx::transaction_base& work, std::int64_t score, std::int64_t runSeq) {
    return work.exec_prepared1("rank_of", score, runSeq)[0].as<std::int64_t>();
}

int StoredVersion(pqxx::transaction_base& work) {
    // A query on a missing table would fail and abort the caller's transaction, so an empty
    // database is told apart first and counts as version 0.
    if (!work.exec_prepared1("schema_exists")[0].as<bool>()) return 0;
    return work.exec_prepared1("schema_version")[0].as<int>();
}

}  // namespace

bool ConnectionNamesAPassword(const std::string& connection) {
    const auto keywords = ConnectionKeywords(connection);
    // A string libpq cannot parse counts as naming one, as its absence cannot be shown.
    return !keywords || keywords->count("password") > 0;
}

std::string DescribeConnection(const std::string& connection) {
    const auto keywords = ConnectionKeywords(connection);
    if (!keywords) {
        // Not libpq's message: it quotes pieces of the string, which may be the password.
        throw StorageUnavailable(
            "the PostgreSQL connection string is not valid (expected \"host=H port=P dbname=D user=U ...\" or "
            "\"postgresql://U@H:P/D\")");
    }
    const auto part = [&](const char* keyword, const std::string& otherwise) {
        const auto found = keywords->find(keyword);
        return found == keywords->end() ? otherwise : found->second;
    };
    // Use puts this text into error messages, so user and password stay out of it. For host=db1
    // dbname=scores it ends in "scores on db1:5432"; with both host and hostaddr set, host is
    // shown.
    return "PostgreSQL database " + part("dbname", "(the user's)") + " on " +
           part("host", part("hostaddr", "the local socket")) + ":" + part("port", "5432");
}

// Runs body on a leased connection, at most twice. A Repeat::Safe body should build its result
// afresh in locals, since changes it makes to captured variables are not undone before the repeat.
template <typename Body>
auto PostgresStorage::Use(std::string_view what, Repeat repeat, Body&& body) {
    for (int attempt = 1;; ++attempt) {
        std::optional<PostgresConnectionPool::Lease> lease;
        try {
            lease.emplace(pool_.Acquire());
            // The transaction is a local of the body, so it has ended before the lease gives the
            // connection back, on an exception too.
            return body(lease->Connection());
        } catch (const StorageUnavailable&) {
            throw;
        } catch (const std::exception& error) {
            // No lease means Acquire itself threw. The optional stays engaged after Discard, so
            // the test for again can still tell that a connection had been obtained.
            const bool lost = !lease || !lease->Connection().is_open() || ConnectionLost(error);
            if (lost && lease) lease->Discard();
            // A connection from the pool that had died with a restarted
            // server: the next one is fresh. One that could not even be
            // opened would fail again.
            const bool again = lease && attempt == 1 && repeat == Repeat::Safe && (lost || LostARace(error));
            if (!again) throw StorageUnavailable(description_ + ": " + std::string(what) + ": " + OneLine(error.what()));
        }
    }
}

// description_ has to be declared before pool_ in the class: members are initialised in
// declaration order, and pool_ moves the string away.
PostgresStorage::PostgresStorage(std::string connection, int poolSize)
    : description_(DescribeConnection(connection)),
      pool_(std::move(connection), poolSize,
            std::chrono::duration_cast<std::chrono::milliseconds>(kWaitForFreeConnection), PrepareAll) {
    // The pool opens nothing until the first lease, so an empty body is enough to make a wrong
    // address or login fail here; the connection then waits idle for the first call.
    Use("connecting", Repeat::Never, [](pqxx::connection&) {});
}

int PostgresStorage::SchemaVersion() {
    return Use("reading the schema version", Repeat::Safe, [](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        return StoredVersion(work);
    });
}

// Steps must come in ascending order of version, as only the highest stored one is compared: with
// 3 stored, steps 1 to 3 return early and 4 is applied. Each step commits by itself, so a failure
// keeps those before it.
void PostgresStorage::Migrate() {
    // Several server processes may start at once: each step's transaction
    // holds one lock, so one of them applies it and the others find it done.
    for (const StorageMigration& migration : StorageMigrations()) {
        const std::string sql = MigrationSql(migration, SqlDialect::Postgresql);
        const std::string what = "migration " + std::to_string(migration.version) + " (" + migration.name + ")";
        Use(what, Repeat::Safe, [&](pqxx::connection& connection) {
            pqxx::work work(connection);
            // Held until the transaction ends, by commit or rollback, so no other migrating
            // process can change the version read below before this step has finished.
            work.exec_prepared1("migration_lock", kLockSpace, kMigrationLock);
            work.exec0(MigrationsTableSql());
            const int stored = StoredVersion(work);
            if (stored > kStorageSchemaVersion) {
                throw StorageUnavailable(description_ + " has schema version " + std::to_string(stored) +
                                         ", newer than this server's " + std::to_string(kStorageSchemaVersion));
            }
            if (migration.version <= stored) return;
            work.exec(sql);
            // In the same transaction as the schema change, so both are kept or neither is; a
            // repeat after a commit in doubt finds the version stored and returns.
            work.exec_prepared0("note_migration", migration.version, migration.name, NowMs());
            work.commit();
        });
    }
}

bool PostgresStorage::CreatePlayer(const StoredPlayer& player) {
    // Not repeated: if a commit went through but its reply was lost, a second try would meet the
    // first one's row and report false for a player that was added.
    return Use("adding a player", Repeat::Never, [&](pqxx::connection& connection) {
        pqxx::work work(connection);
        const pqxx::result added = work.exec_prepared("create_player", Text(player.id), Text(player.name),
                                                      Text(player.secretSalt), Text(player.secretHash),
                                                      player.createdAtMs);
        work.commit();
        return added.affected_rows() == 1;
    });
}

std::optional<StoredPlayer> PostgresStorage::FindPlayer(std::string_view id) {
    return Use("finding a player", Repeat::Safe, [&](pqxx::connection& connection) -> std::optional<StoredPlayer> {
        pqxx::read_transaction work(connection);
        const pqxx::result found = work.exec_prepared("find_player", Text(id));
        if (found.empty()) return std::nullopt;
        const pqxx::row row = found[0];
        return StoredPlayer{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                            row[3].as<std::string>(), row[4].as<std::int64_t>()};
    });
}

std::optional<RunReceipt> PostgresStorage::FindRun(std::string_view player, std::string_view run) {
    return Use("finding a run", Repeat::Safe, [&](pqxx::connection& connection) -> std::optional<RunReceipt> {
        pqxx::read_transaction work(connection);
        const pqxx::result found = work.exec_prepared("find_run", Text(player), Text(run));
        if (found.empty()) return std::nullopt;
        return ReceiptAt(found[0]);
    });
}

// Everything from the run's row to its receipt is one transaction. insert_run goes first because
// it sorts out repeats: only a new run goes on to claim its replay, raise the best and get a rank.
RecordedRun PostgresStorage::RecordRun(const NewRun& run) {
    // Safe to repeat: a run whose first commit did go through is found by
    // its id and answered from its receipt.
    return Use("keeping a run", Repeat::Safe, [&](pqxx::connection& connection) {
        pqxx::work work(connection);
        const std::string player = Text(run.player);
        const std::string id = Text(run.run);
        const pqxx::result inserted =
            work.exec_prepared("insert_run", player, id, run.score, Text(run.digest), run.acceptedAtMs);
        // DO NOTHING returns no row, so empty means this player already has the run id. The
        // transaction is read committed, so find_run sees a row that was committed while the
        // insert waited. The same digest gives Repeated with the first receipt, another digest
        // Conflict.
        if (inserted.empty()) {
            RecordedRun answer;
            answer.receipt = ReceiptAt(work.exec_prepared1("find_run", player, id));
            answer.outcome = answer.receipt.digest == run.digest ? RunOutcome::Repeated : RunOutcome::Conflict;
            return answer;
        }
        const std::string replay = Text(run.replayHash);
        // The claim does nothing when an owner exists, so the owner is read back: the same player
        // may send the replay again under another run id, another player gets ReplayTaken.
        work.exec_prepared0("claim_replay", replay, player);
        // Left uncommitted, the transaction keeps neither the run nor the claim.
        if (work.exec_prepared1("replay_owner", replay)[0].as<std::string>() != player)
            return RecordedRun{RunOutcome::ReplayTaken, {}};
        const std::int64_t runSeq = inserted[0][0].as<std::int64_t>();
        work.exec_prepared0("raise_best", player, run.score, runSeq);
        // Read back, since a lower or equal score leaves the old best. With a best of 500 and a
        // new run of 300, the receipt holds score 300, best 500 and the rank of the 500.
        const pqxx::row best = work.exec_prepared1("best_of", player);
        const std::int64_t bestScore = best[0].as<std::int64_t>();
        const std::int64_t rank = RankOf(work, bestScore, best[1].as<std::int64_t>());
        // insert_run stored 0 for rank and best, which are known only once the best is settled;
        // filling them in before the commit gives each committed run a full receipt.
        work.exec_prepared0("keep_receipt", rank, bestScore, runSeq);
        work.commit();
        return RecordedRun{RunOutcome::Recorded, {run.score, run.digest, rank, bestScore}};
    });
}

std::optional<std::int64_t> PostgresStorage::BestScore(std::string_view player) {
    return Use("reading a best score", Repeat::Safe, [&](pqxx::connection& connection) -> std::optional<std::int64_t> {
        pqxx::read_transaction work(connection);
        const pqxx::result best = work.exec_prepared("best_of", Text(player));
        if (best.empty()) return std::nullopt;
        return best[0][0].as<std::int64_t>();
    });
}

std::vector<BoardRow> PostgresStorage::Top(int limit) {
    return Use("reading the board", Repeat::Safe, [&](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        std::vector<BoardRow> rows;
        for (const pqxx::row& row : work.exec_prepared("top", limit)) {
            // The rows arrive in board order, so the size before the push gives the rank: the
            // first row gets 0 + 1.
            rows.push_back(RowAt(row, static_cast<std::int64_t>(rows.size()) + 1));
        }
        return rows;
    });
}

std::optional<BoardRow> PostgresStorage::Rank(std::string_view player) {
    return Use("reading a rank", Repeat::Safe, [&](pqxx::connection& connection) -> std::optional<BoardRow> {
        // One snapshot for the row and its rank.
        pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> work(connection);
        const pqxx::result mine = work.exec_prepared("row_of", Text(player));
        if (mine.empty()) return std::nullopt;
        return RowAt(mine[0], RankOf(work, mine[0][2].as<std::int64_t>(), mine[0][3].as<std::int64_t>()));
    });
}

std::vector<BoardRow> PostgresStorage::Around(std::string_view player, int neighbours) {
    return Use("reading the board around a player", Repeat::Safe, [&](pqxx::connection& connection) {
        // The queries share one snapshot. The neighbours' ranks are worked out from the player's
        // own, so a best raised between two queries would give ranks and rows that do not match.
        pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> work(connection);
        const pqxx::result mine = work.exec_prepared("row_of", Text(player));
        if (mine.empty()) return std::vector<BoardRow>{};
        const std::int64_t score = mine[0][2].as<std::int64_t>();
        const std::int64_t runSeq = mine[0][3].as<std::int64_t>();
        const BoardRow own = RowAt(mine[0], RankOf(work, score, runSeq));
        // Nearest first on both sides.
        const pqxx::result above = work.exec_prepared("rows_above", score, runSeq, neighbours);
        const pqxx::result below = work.exec_prepared("rows_below", score, runSeq, neighbours);
        std::vector<BoardRow> rows;
        rows.reserve(above.size() + 1 + below.size());
        // Walked backwards to put the best rank on top. With own rank 5 and two rows, i = 1 gives
        // 5 - 1 - 1 = 3 and i = 0 gives 4. The test before the decrement keeps the unsigned index
        // from wrapping, also when above is empty.
        for (std::size_t i = above.size(); i-- > 0;) {
            rows.push_back(RowAt(above[static_cast<pqxx::result::size_type>(i)],
                                 own.rank - static_cast<std::int64_t>(i) - 1));
        }
        rows.push_back(own);
        for (std::size_t i = 0; i < below.size(); ++i) {
            rows.push_back(RowAt(below[static_cast<pqxx::result::size_type>(i)],
                                 own.rank + static_cast<std::int64_t>(i) + 1));
        }
        return rows;
    });
}

std::int64_t PostgresStorage::TotalOnBoard() {
    return Use("counting the board", Repeat::Safe, [](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        return work.exec_prepared1("total")[0].as<std::int64_t>();
    });
}

void PostgresStorage::AppendEvents(std::string_view player, const std::vector<EventLine>& lines,
                                   std::int64_t receivedAtMs) {
    // Not repeated, as add_event has nothing to recognise a line by and a second try could store
    // the batch twice. One commit covers the batch, so a line Text refuses keeps the others out as
    // well.
    Use("keeping events", Repeat::Never, [&](pqxx::connection& connection) {
        pqxx::work work(connection);
        const std::string id = Text(player);
        for (const EventLine& line : lines) work.exec_prepared0("add_event", id, receivedAtMs, Text(line.line));
        work.commit();
    });
}

std::int64_t PostgresStorage::EventCount() {
    return Use("counting events", Repeat::Safe, [](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        return work.exec_prepared1("event_count")[0].as<std::int64_t>();
    });
}

std::vector<EventLine> PostgresStorage::RecentEvents(std::string_view player, int limit) {
    return Use("reading events", Repeat::Safe, [&](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        std::vector<EventLine> lines;
        for (const pqxx::row& row : work.exec_prepared("recent_events", Text(player), limit)) {
            lines.push_back({row[0].as<std::string>()});
        }
        return lines;
    });
}

std::int64_t PostgresStorage::NoteAttempt(std::string_view player, std::int64_t nowMs, std::int64_t windowMs) {
    return Use("noting an attempt", Repeat::Never, [&](pqxx::connection& connection) {
        pqxx::work work(connection);
        const std::string id = Text(player);
        // Held to the end of the transaction, so attempts made at once are counted in turn.
        // Players whose ids hash alike merely wait for each other, since the statements below go
        // by the id itself.
        work.exec_prepared1("attempt_lock", kAttemptLockSpace, id);
        // Attempts that left the window are of no further use.
        work.exec_prepared0("forget_attempts", id, nowMs - windowMs);
        work.exec_prepared0("note_attempt", id, nowMs);
        // The window leaves out its old end and includes now: with nowMs 100000 and windowMs
        // 60000, an attempt at 40000 is gone and one at 40001 counts. The attempt just noted is
        // included, so a player's first gives 1.
        const std::int64_t attempts =
            work.exec_prepared1("count_attempts", id, nowMs - windowMs, nowMs)[0].as<std::int64_t>();
        work.commit();
        return attempts;
    });
}

void PostgresStorage::Ping() {
    Use("answering a ping", Repeat::Safe, [](pqxx::connection& connection) {
        pqxx::read_transaction work(connection);
        // Reads schema_migrations, so it asks for more than an open connection: it fails until
        // that table exists.
        work.exec_prepared1("ping");
    });
}

}  // namespace server
