// The score server over loopback HTTP, as a client meets it.
#include "server/ServerRig.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace server_test {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Gives null JSON when no answer came and a discarded value when the body is not JSON, so a bad
// body does not throw while it is being parsed.
json BodyOf(const httplib::Result& result) {
    return result ? json::parse(result->body, nullptr, false) : json();
}

/// The recording with `line` added after the line that is `after`.
// One request sent from `source` (a loopback address of its own) to the rig; the whole answer.
std::string PostFrom(const char* source, int port, const std::string& path, const std::string& body) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_GE(fd, 0);
    // Zeroed, so the source port stays 0 and the system picks a free one; the caller chooses just
    // the address.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    std::string answer;
    // Binding before connecting is what fixes the address the server sees. If the bind fails,
    // connect is not tried, and errno still holds the reason for the message below.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0 &&
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
        // "Connection: close" makes the server hang up after its answer, which is how the reading
        // loop learns that the answer is complete. On a connection kept open it would wait for
        // more.
        const std::string request = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                    "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\n\r\n" + body;
        // MSG_NOSIGNAL turns a connection closed by the other side into an error return; the
        // signal raised otherwise would end the whole test program.
        EXPECT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        char buffer[4096];
        // recv gives 0 when the server has closed and -1 on an error, and both end the loop. The
        // answer keeps its status line and headers in front of the body.
        for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
    } else {
        ADD_FAILURE() << "cannot connect from " << source << ": " << std::strerror(errno);
    }
    close(fd);
    return answer;
}

// Works on a copy, so the shared recording stays as it was. The line searched for needs a newline
// on both sides, so it cannot be the very first; the 2 added skips both. In "#\nsetup\nx\n" with
// "setup" the match is at 1 and the insertion at 1 + 5 + 2 = 8, right before x.
std::string WithLineAfter(std::string replay, const std::string& after, const std::string& line) {
    const std::size_t at = replay.find("\n" + after + "\n");
    EXPECT_NE(at, std::string::npos) << after;
    return replay.insert(at + after.size() + 2, line + "\n");
}

// Registers a player, looks at what the storage holds about it, then tries the secret in several
// headers. The storage is asked directly because the HTTP answer cannot show how the secret is
// kept.
TEST(ScoreServer, APlayerIsIssuedAnIdAndASecretKeptOnlyAsASaltedHash) {
    ServerRig rig;
    const auto result = rig.client().Post("/v1/players", "", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 201);
    const json body = BodyOf(result);
    // A missing field becomes an empty string and fails the length check below instead of
    // throwing.
    const std::string id = body.value("player", "");
    const std::string secret = body.value("secret", "");
    // At five bits a letter, 16 bytes or 128 bits need 26 letters, and the 32 bytes of the secret
    // need 52.
    EXPECT_GE(id.size(), 26u) << "16 random bytes";
    EXPECT_GE(secret.size(), 52u) << "32 random bytes";
    EXPECT_THAT(body.value("name", ""), ::testing::MatchesRegex("Driver [A-Z2-7]{4}"));

    const auto stored = rig.storage().FindPlayer(id);
    ASSERT_TRUE(stored);
    // Searched for as a part, so a hash field with the plain secret embedded in it would fail too.
    EXPECT_EQ(stored->secretHash.find(secret), std::string::npos);
    EXPECT_NE(stored->secretHash, secret);
    EXPECT_FALSE(stored->secretSalt.empty());

    // The second player also serves the table below, which pairs this one's secret with the first
    // one's id.
    const Credentials other = rig.Register();
    EXPECT_NE(other.player, id);
    EXPECT_NE(other.secret, secret);

    struct Case {
        const char* what;
        std::string header;
        int status;
    };
    // The near miss replaces the last letter with a, or with b if it is an a already, so it
    // differs from the secret for certain while keeping its length.
    const std::vector<Case> cases = {
        {"the right secret", "Bearer " + id + ":" + secret, 202},
        {"no header", "", 401},
        {"another player's secret", "Bearer " + id + ":" + other.secret, 401},
        {"a secret one letter off",
         "Bearer " + id + ":" + secret.substr(0, secret.size() - 1) + (secret.back() == 'a' ? "b" : "a"), 401},
        {"an unknown player", "Bearer nobody:" + secret, 401},
        {"not a bearer token", "Basic " + id + ":" + secret, 401},
        {"no secret", "Bearer " + id + ":", 401},
    };
    for (const Case& c : cases) {
        httplib::Headers headers;
        // An empty entry sends no Authorization header at all, which is not the same as sending an
        // empty one.
        if (!c.header.empty()) headers.emplace("Authorization", c.header);
        const auto answer = rig.client().Post("/v1/events", headers, "{\"event\":\"x\"}\n", "application/x-ndjson");
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        // A refusal has to explain itself in its JSON body, not just through the status.
        if (c.status == 401) {
            EXPECT_THAT(ErrorOf(answer), ::testing::Not(::testing::IsEmpty())) << c.what;
        }
    }
}

// The run id makes sending repeatable: the first time gives 201, the same id with the same content
// gives 200 and an identical body, and the same id with another score gives 409. A client that
// lost the answer can therefore send again without risk of a second entry.
TEST(ScoreServer, ARecordedRunIsAcceptedRankedAndARetryIsAnsweredTheSame) {
    const RecordedRun& run = PerfectRun();
    ServerRig rig;
    const Credentials driver = rig.Register();

    const auto first = rig.Submit(driver, "run-0001", run.score, run.replay);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 201) << first->body;
    const json accepted = BodyOf(first);
    // Compares the whole object, so a field added to the answer or left out of it fails here.
    EXPECT_EQ(accepted, (json{{"accepted", true}, {"score", run.score}, {"rank", 1}, {"best", run.score}}));

    const auto retry = rig.Submit(driver, "run-0001", run.score, run.replay);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->status, 200);
    EXPECT_EQ(BodyOf(retry), accepted);

    // The claim is now also wrong for the replay, yet the answer is 409 and not 422: the clash
    // with the run already accepted under this id is what gets reported.
    const auto changed = rig.Submit(driver, "run-0001", run.score - 1, run.replay);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->status, 409) << changed->body;

    // Asking for the rows around the player's own id is what fills the "you" part checked at the
    // end.
    const auto board = rig.client().Get("/v1/leaderboard?limit=5&around=" + driver.player);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->status, 200);
    const json rows = BodyOf(board);
    EXPECT_EQ(rows["total"], 1) << "a retry is never counted twice";
    ASSERT_EQ(rows["top"].size(), 1u);
    EXPECT_EQ(rows["top"][0]["player"], driver.player);
    EXPECT_EQ(rows["top"][0]["score"], run.score);
    EXPECT_EQ(rows["you"], (json{{"rank", 1}, {"score", run.score}}));
}

// Uses two different recordings, because a replay accepted for one player is refused for another.
// Which of them scores higher is not assumed; the expected order is worked out from the recorded
// scores.
TEST(ScoreServer, TwoPlayersSeeEachOtherOnTheBoard) {
    const RecordedRun& first = PerfectRun(1);
    const RecordedRun& second = PerfectRun(2);
    ServerRig rig;
    const Credentials a = rig.Register();
    const Credentials b = rig.Register();
    ASSERT_EQ(rig.Submit(a, "a-run-001", first.score, first.replay)->status, 201);
    ASSERT_EQ(rig.Submit(b, "b-run-001", second.score, second.replay)->status, 201);

    const json board = BodyOf(rig.client().Get("/v1/leaderboard?around=" + b.player));
    EXPECT_EQ(board["total"], 2);
    ASSERT_EQ(board["top"].size(), 2u);
    ASSERT_EQ(board["around"].size(), 2u);
    const bool aAhead = first.score >= second.score;  // a tie goes to the earlier acceptance: a's
    EXPECT_EQ(board["top"][0]["player"], aAhead ? a.player : b.player);
    // The rank follows from the same comparison: with equal scores a stays ahead, so b, whose view
    // this is, comes second.
    EXPECT_EQ(board["you"]["rank"], aAhead ? 2 : 1);
    EXPECT_THAT(board["top"][1]["name"].get<std::string>(), HasSubstr("Driver "));

    const json nobody = BodyOf(rig.client().Get("/v1/leaderboard?around=nobody"));
    // An id that is not on the board gets an empty list and a null in place of a rank.
    EXPECT_TRUE(nobody["around"].empty());
    EXPECT_TRUE(nobody["you"].is_null());
}

// A copied run has to be recognized by what it does, not by its text. The four copies differ in
// comments, spacing or an added dump, none of which changes the play.
TEST(ScoreServer, AnotherPlayersAcceptedReplayIsRefusedHoweverItIsLaidOut) {
    const RecordedRun& run = PerfectRun();
    ServerRig rig;
    const Credentials owner = rig.Register();
    const Credentials copier = rig.Register();
    ASSERT_EQ(rig.Submit(owner, "owner-run-1", run.score, run.replay)->status, 201);

    std::string spaced;
    // Doubles the spaces and the newlines: "pause\n" becomes "pause\n\n". The words and their
    // order stay the same.
    for (char c : run.replay) spaced += c == ' ' ? std::string("  ") : c == '\n' ? std::string("\n\n") : std::string(1, c);
    const struct {
        const char* what;
        std::string replay;
    } copies[] = {
        {"as sent", run.replay},
        {"with a comment", WithLineAfter(run.replay, "setup", "# my own run")},
        {"with more space", spaced},
        {"with another dump", WithLineAfter(run.replay, "start", "dump")},
    };
    int n = 0;
    for (const auto& copy : copies) {
        // Each copy goes out under a fresh run id, so the refusal cannot come from an id used
        // before.
        const auto answer = rig.Submit(copier, "copied-run-" + std::to_string(++n), run.score, copy.replay);
        ASSERT_TRUE(answer) << copy.what;
        EXPECT_EQ(answer->status, 422) << copy.what << ": " << answer->body;
        EXPECT_THAT(ErrorOf(answer), HasSubstr("already accepted for another player")) << copy.what;
    }
    // Checked in the storage itself: the copier has no score at all, and the board still counts
    // one player.
    EXPECT_FALSE(rig.storage().BestScore(copier.player));
    EXPECT_EQ(rig.storage().TotalOnBoard(), 1);

    // The owner may send it again under a new run id; the copier's own run counts.
    EXPECT_EQ(rig.Submit(owner, "owner-run-2", run.score, run.replay)->status, 201);
    const RecordedRun& own = PerfectRun(2);
    // "copied-run-1" was refused above and is accepted now, so a refusal does not use up its run
    // id the way an acceptance does.
    EXPECT_EQ(rig.Submit(copier, "copied-run-1", own.score, own.replay)->status, 201);
    EXPECT_EQ(rig.storage().BestScore(copier.player), own.score);
}

// The size line makes the text differ from the plain recording, but the run and its score have to
// stay the same. It goes after start, since the same line before start is refused.
TEST(ScoreServer, ARunRecordedInAWindowNamesItsShapeAndIsAccepted) {
    const RecordedRun& run = PerfectRun();
    ServerRig rig;
    const Credentials driver = rig.Register();
    // The window's shape as the game records it, right after the start (the reference's, so the same run).
    const auto answer = rig.Submit(driver, "shaped-01", run.score, WithLineAfter(run.replay, "start", "size 540x960"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 201) << answer->body;
    EXPECT_EQ(BodyOf(answer)["score"], run.score);
}

// The replay is genuine and just the claim is raised by 1000, so the server can find the
// difference only by working out what the replay reaches.
TEST(ScoreServer, AScoreTheReplayDoesNotReachIsRefusedWithWhatItReached) {
    const RecordedRun& run = PerfectRun();
    ServerRig rig;
    const Credentials cheat = rig.Register();
    const auto forged = rig.Submit(cheat, "forged-01", run.score + 1000, run.replay);
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 422);
    EXPECT_EQ(ErrorOf(forged), "replay reached " + std::to_string(run.score) + ", not the claimed " +
                                   std::to_string(run.score + 1000));
    // The refused player must not appear with the reached score either: the board stays empty.
    EXPECT_EQ(BodyOf(rig.client().Get("/v1/leaderboard"))["total"], 0);
}

// Takes a recording that would be accepted and spoils it in one respect at a time, apart from the
// last case, which is no script at all. The claimed score stays the true one, so the rule named in
// the reason is what refuses the run.
TEST(ScoreServer, ReplaysThatAreNotAPlayedRunAreRefused) {
    const RecordedRun& run = PerfectRun();
    struct Case {
        const char* what;
        std::string replay;
        const char* reason;
    };
    // The hour is 216000 frames of a sixtieth of a second, 3600 s in all. "No setup" cuts the
    // recording just behind the six characters of "setup" and its newline, so it begins with the
    // line that followed.
    const std::vector<Case> cases = {
        {"another bus", WithLineAfter(run.replay, "setup", "store set SelectedItem int 4"), "replay"},
        {"the runner's perfect driver", WithLineAfter(run.replay, "start", "drive perfect"), "drive is not part of a recording"},
        {"scripted taps", WithLineAfter(run.replay, "start", "tap"), "tap is not part of a recording"},
        {"a store read", WithLineAfter(run.replay, "setup", "store get HighScore int"), "store get"},
        {"coins set mid-run", WithLineAfter(run.replay, "start", "store set Coins int 999999"), "store is not part"},
        {"a second run", run.replay + "quit\nstart\n", "one run"},
        {"no setup", run.replay.substr(run.replay.find("setup\n") + 6), "does not begin with setup"},
        {"an hour of frames", WithLineAfter(run.replay, "start", "step 0.016666666666666666 216000"), "frames"},
        {"long frames", WithLineAfter(run.replay, "start", "step 5"), "a frame of 5"},
        {"the clock moved mid-run", WithLineAfter(run.replay, "start", "clock +1d"), "only forward while paused"},
        {"a shape before the start", WithLineAfter(run.replay, "setup", "size 540x960"), "size is not allowed before start"},
        {"a key press that plays its own frame", WithLineAfter(run.replay, "start", "key escape press"), "key press"},
        {"a broken line", WithLineAfter(run.replay, "start", "step fast"), "replay line"},
        {"text that is no script", "hello\n", "replay line 1"},
    };
    ServerRig rig({}, 3);
    const Credentials cheat = rig.Register();
    int n = 0;
    for (const Case& c : cases) {
        const auto answer = rig.Submit(cheat, "bad-run-" + std::to_string(++n), run.score, c.replay);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, 422) << c.what << ": " << answer->body;
        // Checks a part of the reason, enough to tell that the intended rule refused the replay
        // and not one that happened to come first.
        EXPECT_THAT(ErrorOf(answer), HasSubstr(c.reason)) << c.what;
    }
    EXPECT_EQ(BodyOf(rig.client().Get("/v1/leaderboard"))["total"], 0);
}

// Goes through the fields one by one. In each row the parts not under test are well formed, so the
// field named at the beginning of the reason is the one at fault.
TEST(ScoreServer, MalformedAndOversizedBodiesAreRefusedWithJsonErrors) {
    server::ServiceLimits limits;
    // 64 KiB, so the body of a little over 70 KiB in the table passes this limit, while the one of
    // 300 KiB is meant for the larger bound on what the server reads. Both must end in 413 with a
    // JSON error.
    limits.maxScoreBytes = 64u << 10;
    ServerRig rig(limits);
    const httplib::Headers auth = rig.Register().Headers();
    struct Case {
        const char* what;
        std::string body;
        int status;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"run\": ", 422, "not a JSON object"},
        {"an array", "[1, 2]", 422, "not a JSON object"},
        {"no run", R"({"score": 1, "replay": "setup"})", 422, "run:"},
        {"a short run id", R"({"run": "abc", "score": 1, "replay": "setup"})", 422, "run:"},
        {"a run id with a quote", R"({"run": "abcdefgh'", "score": 1, "replay": "setup"})", 422, "run:"},
        {"a negative score", R"({"run": "abcdefgh", "score": -1, "replay": "setup"})", 422, "score:"},
        {"a score as text", R"({"run": "abcdefgh", "score": "100", "replay": "setup"})", 422, "score:"},
        {"a fractional score", R"({"run": "abcdefgh", "score": 1.5, "replay": "setup"})", 422, "score:"},
        {"a huge score", R"({"run": "abcdefgh", "score": 99999999999, "replay": "setup"})", 422, "score:"},
        {"no replay", R"({"run": "abcdefgh", "score": 1})", 422, "replay:"},
        {"a body over the limit", json{{"run", "abcdefgh"}, {"score", 1}, {"replay", std::string(70u << 10, 'x')}}.dump(),
         413, "over"},
        {"a body over what the server reads at all",
         json{{"run", "abcdefgh"}, {"score", 1}, {"replay", std::string(300u << 10, 'x')}}.dump(), 413, "over"},
    };
    for (const Case& c : cases) {
        // Sent with valid credentials, so that the body is what gets refused and not the sender.
        const auto answer = rig.client().Post("/v1/scores", auth, c.body, "application/json");
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        EXPECT_THAT(ErrorOf(answer), HasSubstr(c.reason)) << c.what;
    }
    const auto unknown = rig.client().Get("/v1/nothing-here");
    ASSERT_TRUE(unknown);
    // Unknown paths answer with a JSON error as well, so a client can read every refusal here in
    // the same way.
    EXPECT_EQ(unknown->status, 404);
    EXPECT_THAT(ErrorOf(unknown), HasSubstr("no such endpoint"));
    // 0 and 101 lie outside the accepted range at either end, and "ten" is no number. "5x" begins
    // like one, so a conversion that stops at the first letter would wrongly take it as 5.
    for (const char* query : {"limit=0", "limit=101", "limit=ten", "limit=5x"}) {
        const auto board = rig.client().Get(std::string("/v1/leaderboard?") + query);
        ASSERT_TRUE(board);
        EXPECT_EQ(board->status, 422) << query;
        EXPECT_THAT(ErrorOf(board), HasSubstr("limit")) << query;
    }
}

// The limit counts attempts, not successes: three replays that are refused with 422 still use up
// the player's three runs, and the fourth gets 429.
TEST(ScoreServer, AFloodFromOnePlayerIsSlowedAndOthersAreNot) {
    server::ServiceLimits limits;
    limits.runsPerWindow = 3;
    ServerRig rig(limits);
    const Credentials flood = rig.Register();
    const Credentials calm = rig.Register();
    for (int i = 0; i < 3; ++i) {
        const auto answer = rig.Submit(flood, "flood-00" + std::to_string(i), 1, "setup\n");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 422) << answer->body;
    }
    const auto slowed = rig.Submit(flood, "flood-003", 1, "setup\n");
    ASSERT_TRUE(slowed);
    EXPECT_EQ(slowed->status, 429);
    // Tells the client how many seconds to wait before trying again.
    EXPECT_EQ(slowed->get_header_value("Retry-After"), "60");
    EXPECT_THAT(ErrorOf(slowed), HasSubstr("more than 3 runs"));

    const auto other = rig.Submit(calm, "calm-0001", 1, "setup\n");
    ASSERT_TRUE(other);
    // The 422 is the good sign here: the replay was looked at and refused for its content, so this
    // player got past the limiter.
    EXPECT_EQ(other->status, 422) << "another player is not slowed: " << other->body;
}

// New players have no id to count by, so registrations are counted by the address they come from.
// The second address needs PostFrom, which can choose the one it sends from.
TEST(ScoreServer, ARegistrationFloodFromOneAddressIsSlowedAndOtherAddressesAreNot) {
    server::ServiceLimits limits;
    limits.registrationsPerWindow = 3;
    ServerRig rig(limits);
    // Uses up the three allowed registrations; a non-empty id shows that each of them succeeded.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(rig.Register().player.empty());
    const auto slowed = rig.client().Post("/v1/players", "{}", "application/json");
    ASSERT_TRUE(slowed);
    EXPECT_EQ(slowed->status, 429) << slowed->body;
    EXPECT_EQ(slowed->get_header_value("Retry-After"), "60");
    EXPECT_THAT(ErrorOf(slowed), HasSubstr("more than 3 registrations from 127.0.0.1"));

    // Another address on the loopback network registers as usual.
    EXPECT_THAT(PostFrom("127.0.0.2", rig.port(), "/v1/players", "{}"), HasSubstr("HTTP/1.1 201"));
    // The slowed address still plays: the limit is on new players only.
    const auto board = rig.client().Get("/v1/leaderboard");
    ASSERT_TRUE(board);
    // Reading the board from the slowed address still works, so the registration limit does not
    // shut out those who already play there.
    EXPECT_EQ(board->status, 200);
}

// A batch is kept whole or not at all. The limits are set low so that four short lines pass the
// first and 1102 bytes pass the second.
TEST(ScoreServer, EventBatchesAreKeptLineByLineWithinTheirLimits) {
    server::ServiceLimits limits;
    limits.maxEventLines = 3;
    limits.maxEventBytes = 1024;
    ServerRig rig(limits);
    const Credentials driver = rig.Register();
    const httplib::Headers auth = {{"Authorization", driver.Bearer()}};
    struct Case {
        const char* what;
        std::string body;
        int status;
        std::size_t stored;
    };
    // The first body mixes line endings: a plain newline, a carriage return with one, an empty
    // line, and a last line without an ending. It still counts as three, the full limit, so the
    // empty line is not counted. In the second, a good line stands before the bad one to show
    // whether it is kept.
    const std::vector<Case> cases = {
        {"three lines", "{\"e\":1}\n{\"e\":2}\r\n\n{\"e\":3}", 202, 3},
        {"a line that is not an object", "{\"e\":4}\n[5]\n", 422, 0},
        {"four lines", "{}\n{}\n{}\n{}\n", 413, 0},
        {"over the bytes", std::string(1100, ' ') + "{}", 413, 0},
    };
    for (const Case& c : cases) {
        const auto answer = rig.client().Post("/v1/events", auth, c.body, "application/x-ndjson");
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, c.status) << c.what << ": " << answer->body;
        // The count is read from accepted batches only, since a refusal carries an error in its
        // place.
        if (c.status == 202) {
            EXPECT_EQ(BodyOf(answer)["stored"], c.stored) << c.what;
        }
    }
    // The message gives the place of the bad line in the batch, counted from 1.
    EXPECT_THAT(ErrorOf(rig.client().Post("/v1/events", auth, "{}\n[5]\n", "application/x-ndjson")), HasSubstr("line 2"));
    // Of the five batches sent, just the first was accepted, and its three lines are the whole
    // count.
    EXPECT_EQ(rig.storage().EventCount(), 3) << "a refused batch keeps none of its lines";
    // The newest event is the last line of that batch, stored as it was sent even though no
    // newline ended it.
    EXPECT_EQ(rig.storage().RecentEvents(driver.player, 1).at(0).line, "{\"e\":3}");
}

TEST(ScoreServer, HealthNamesTheStorage) {
    ServerRig rig;
    const auto health = rig.client().Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // An exact comparison: anything more in the health answer would have to be added here too.
    EXPECT_EQ(BodyOf(health), (json{{"status", "ok"}, {"storage", "sqlite"}}));
}

}  // namespace
}  // namespace server_test
