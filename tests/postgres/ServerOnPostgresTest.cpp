// brellow-server itself on PostgreSQL: two processes on one database, as
// behind a load balancer, and the password kept off the command line.
#include "OnTestPostgres.h"
#include "server/storage/PostgresStorage.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;

// brellow-server as its own process, with PGPASSWORD set; stopped (SIGTERM) when this goes.
class ServerProcess {
public:
    // Starts the server with both output streams piped back here. The argument pointers refer to
    // the caller's strings and need to live only until execv has copied them. If a pipe cannot be
    // made, pid_ stays -1 and nothing is started.
    ServerProcess(const std::vector<std::string>& args, const std::string& password) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(BRELLOW_SERVER_PATH));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const std::string variable = "PGPASSWORD=" + password;
        int out[2], err[2];
        // Close-on-exec keeps the original pipe ends out of the started program, and out of other
        // servers started later. The dup2 copies do not inherit the flag, so standard output and
        // error stay open.
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // Has the kernel kill the server if the test dies without running its destructors. A
            // parent that died before this call would send no signal, which is why the parent id
            // is compared next.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            dup2(out[1], STDOUT_FILENO);
            dup2(err[1], STDERR_FILENO);
            putenv(const_cast<char*>(variable.c_str()));
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and stream buffers
            // copied from the test process.
            _exit(127);
        }
        // With the write ends closed here, reading reaches end of file once the server has ended.
        close(out[1]);
        close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    // The check on pid_ matters: after Finish it is -1, and kill with -1 would signal every
    // process the user may signal. Waiting after SIGTERM reaps the child and holds the test until
    // the server is gone.
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
        if (err_ >= 0) close(err_);
    }

    /// The port from its "listening PORT" line; 0 when it ended or said nothing within 60 s.
    int Port() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{out_, POLLIN, 0};
            // Waits in slices of 100 ms so that the deadline is looked at again even when the
            // server stays silent.
            if (poll(&ready, 1, 100) <= 0) continue;
            char c[256];
            const ssize_t n = read(out_, c, sizeof c);
            if (n <= 0) break;
            // The line may arrive in pieces, such as "listen" and then the rest, so they are
            // collected until the newline.
            line.append(c, static_cast<std::size_t>(n));
        }
        int port = 0;
        return std::sscanf(line.c_str(), "listening %d", &port) == 1 ? port : 0;
    }

    /// Waits for it to end: its exit code and what it said on standard error.
    int Finish(std::string& said) {
        char buffer[4096];
        // Standard error is read to its end before waiting. The other way round, a server with
        // more to say than the pipe holds would block while the test waited for it.
        for (ssize_t n; (n = read(err_, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        waitpid(pid_, &status, 0);
        // Tells the destructor that the child has been reaped, since its id may by now belong to
        // another process.
        pid_ = -1;
        // -1 stands for an end by signal and cannot be mistaken for an exit code, which lies
        // between 0 and 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
};

class ServerOnPostgres : public testing_support::OnTestPostgres {
protected:
    // The connection string without its password, as an operator gives it.
    std::string Connection(const std::string& database) {
        return "host=127.0.0.1 port=" + std::to_string(Server().Port()) + " user=" +
               testing_support::TestPostgres::User() + " dbname=" + database;
    }
    std::vector<std::string> Args(const std::string& database) {
        // Port 0 lets the system pick a free port, so two servers can run side by side; the tests
        // learn the number from Port().
        return {"--postgres", Connection(database), "--port", "0", "--verifiers", "1", "--threads", "2"};
    }
};

TEST_F(ServerOnPostgres, TwoServersOnOneDatabaseServeTheSamePlayers) {
    std::string error;
    const std::string database = Server().CreateDatabase(error);
    ASSERT_FALSE(database.empty()) << error;
    // Both are started before either port is read, so they come up together on a database that the
    // test has not migrated.
    ServerProcess first(Args(database), Server().Password());
    ServerProcess second(Args(database), Server().Password());
    const int firstPort = first.Port();
    const int secondPort = second.Port();
    ASSERT_GT(firstPort, 0);
    ASSERT_GT(secondPort, 0);
    httplib::Client one("127.0.0.1", firstPort);
    httplib::Client other("127.0.0.1", secondPort);

    const auto health = other.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body, nullptr, false).value("storage", ""), "postgresql") << health->body;

    // Registered through one, known to the other.
    const auto registered = one.Post("/v1/players", "{}", "application/json");
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 201) << registered->body;
    const json player = json::parse(registered->body, nullptr, false);
    const httplib::Headers bearer = {
        {"Authorization", "Bearer " + player.value("player", "") + ":" + player.value("secret", "")}};
    // The credentials were issued by the first server, so the second can accept them only through
    // the shared database.
    const auto events = other.Post("/v1/events", bearer, "{\"event\":\"menu\"}\n", "application/x-ndjson");
    ASSERT_TRUE(events);
    EXPECT_EQ(events->status, 202) << events->body;

    // Looks into the database directly, without either server, and finds the one event that was
    // posted.
    server::PostgresStorage storage(Server().ConnectionString(database), 1);
    EXPECT_TRUE(storage.FindPlayer(player.value("player", "")));
    EXPECT_EQ(storage.EventCount(), 1);
}

TEST_F(ServerOnPostgres, APasswordOnTheCommandLineIsRefusedUnshown) {
    const std::string secret = "hunter2-on-the-command-line";
    ServerProcess server({"--postgres", Connection("postgres") + " password=" + secret, "--port", "0"}, "");
    std::string said;
    // Exit code 2 marks refused arguments, apart from the 1 given when the database cannot be
    // reached.
    EXPECT_EQ(server.Finish(said), 2);
    EXPECT_NE(said.find("PGPASSWORD"), std::string::npos) << said;
    EXPECT_EQ(said.find(secret), std::string::npos) << said;
}

TEST_F(ServerOnPostgres, ADatabaseThatCannotBeReachedStopsTheStartWithItsName) {
    ServerProcess server({"--postgres", Connection("no_such_database"), "--port", "0"}, Server().Password());
    std::string said;
    EXPECT_EQ(server.Finish(said), 1);
    EXPECT_NE(said.find("PostgreSQL database no_such_database on 127.0.0.1:" + std::to_string(Server().Port())),
              std::string::npos)
        << said;
}

}  // namespace
