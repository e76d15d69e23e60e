/*
 * Gives the server tests real replays and a live server to send them to. Recording a run writes a
 * script, plays it in the simulator as a child process, and takes the replay from the recorded
 * file and the score from the last line of output; the result is cached by seed. The rig builds
 * storage, verifier pool, service and HTTP server in that order, each on the ones before, then
 * serves from a thread of its own until the destructor stops and joins it. Registering and
 * submitting go through the rig's single client.
 */
#include "server/ServerRig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace server_test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

RecordedRun Record(int seed) {
    testing_support::TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the simulator reads it.
    std::ofstream(dir / "play.txt") << "wait 2.5\npress PopUpDailyReward/Close\nwait 0.5\npress MainMenu/Play\n"
                                       "drive perfect\nwait 1.5\ndump\n";
    const std::string command = std::string(BRELLOW_SIM_PATH) + " --seed " + std::to_string(seed) + " --record " + (dir / "run.txt").string() + " " +
                                (dir / "play.txt").string() + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    EXPECT_NE(output, nullptr) << command;
    // Each line read replaces the one before, so what is left is the output of the script's final
    // dump.
    std::string lastLine;
    char buffer[8192];
    while (output && std::fgets(buffer, sizeof buffer, output)) lastLine = buffer;
    // pclose waits for the simulator to exit, so run.txt is complete when it is read below.
    const int status = output ? pclose(output) : -1;
    EXPECT_EQ(status, 0) << command;
    // With exceptions turned off, bad output gives a discarded value, which is not an object, and
    // the check below fails with the line shown.
    const auto dump = nlohmann::json::parse(lastLine, nullptr, false);
    EXPECT_TRUE(dump.is_object() && dump.contains("highScore")) << lastLine;
    RecordedRun run;
    run.replay = ReadAll(dir / "run.txt");
    run.score = dump.is_object() ? dump.value("highScore", std::int64_t{0}) : 0;
    EXPECT_GT(run.score, 0) << "the recorded run reached no score";
    return run;
}

}  // namespace

const RecordedRun& PerfectRun(int seed) {
    // Map nodes stay where they are when other seeds are added, so a reference returned earlier
    // remains valid.
    static std::map<int, RecordedRun> runs;
    auto found = runs.find(seed);
    if (found == runs.end()) found = runs.emplace(seed, Record(seed)).first;
    return found->second;
}

// The default database path needs dir_, which is declared before storage_ and therefore exists by
// now.
ServerRig::ServerRig(server::ServiceLimits limits, int verifiers, std::unique_ptr<server::Storage> storage)
    : storage_(storage ? std::move(storage) : std::make_unique<server::SqliteStorage>(dir_ / "scores.db")) {
    storage_->Migrate();
    pool_ = std::make_unique<server::VerifierPool>(
        BRELLOW_VERIFIER_PATH, std::vector<std::string>{"--data", std::string(BRELLOW_ASSET_DIR) + "/data"}, verifiers,
        std::chrono::milliseconds(20'000));
    service_ = std::make_unique<server::ScoreService>(*storage_, *pool_, limits);
    http_ = std::make_unique<server::HttpServer>(*service_, 4);
    // Port 0 lets the system pick a free port, so rigs alive at the same time do not collide.
    port_ = http_->Bind("127.0.0.1", 0);
    EXPECT_GT(port_, 0);
    serving_ = std::thread([this] { http_->Serve(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(30, 0);
}

ServerRig::~ServerRig() {
    // Stop has to come first: join waits for Serve to return, and destroying a thread that is
    // still joinable would end the program.
    http_->Stop();
    serving_.join();
}

Credentials ServerRig::Register() {
    const auto result = client_->Post("/v1/players", "{}", "application/json");
    EXPECT_TRUE(result);
    // EXPECT_TRUE records a failure but goes on, so a missing answer must leave here before it is
    // dereferenced.
    if (!result) return {};
    EXPECT_EQ(result->status, 201) << result->body;
    const auto body = nlohmann::json::parse(result->body, nullptr, false);
    return {body.value("player", ""), body.value("secret", "")};
}

httplib::Result ServerRig::Submit(const Credentials& who, const std::string& run, std::int64_t score,
                                  const std::string& replay) {
    const nlohmann::json body = {{"run", run}, {"score", score}, {"replay", replay}};
    return client_->Post("/v1/scores", {{"Authorization", who.Bearer()}}, body.dump(), "application/json");
}

std::string ErrorOf(const httplib::Result& result) {
    if (!result) return "no answer: " + httplib::to_string(result.error());
    const auto body = nlohmann::json::parse(result->body, nullptr, false);
    // The order matters: indexing a const object by a key it lacks is undefined, so contains is
    // asked before the lookup.
    if (!body.is_object() || !body.contains("error") || !body["error"].is_string())
        return "not a JSON error: " + result->body;
    return body["error"].get<std::string>();
}

}  // namespace server_test
