/*
 * Finds the PostgreSQL programs, makes a cluster in a temporary folder and runs its server as a
 * child process. Start settles the account, folder and password, waits for initdb to finish, then
 * picks a port and calls Launch, which spawns postgres and polls until it accepts connections.
 * Stop and Restart keep the folder and port, and pid_ records the child: positive once spawned, -1
 * when there is none. Spawn and WaitFor do the process work for both programs, and the tail of
 * their logs goes into the error texts.
 */
#include "support/TestPostgres.h"

#include <libpq-fe.h>
#include <pqxx/pqxx>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <random>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testing_support {
namespace fs = std::filesystem;
namespace {

constexpr const char* kUser = "brellow";
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kStopTimeout = std::chrono::seconds(30);

bool HoldsBinaries(const fs::path& dir) {
    return access((dir / "initdb").c_str(), X_OK) == 0 && access((dir / "postgres").c_str(), X_OK) == 0;
}

// "15" < "16" < "100": Debian names the folders by major version.
bool NewerVersion(const fs::path& a, const fs::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    return x.size() != y.size() ? x.size() > y.size() : x > y;
}

// Each byte gives two digits, high half first: 0xa7 becomes "a7", and 16 bytes make 32 characters.
// Hex digits need no quoting in a connection string.
std::string RandomHex(std::size_t bytes) {
    std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned byte = device() & 0xffu;
        text += digits[byte >> 4];
        text += digits[byte & 0xfu];
    }
    return text;
}

// A port the kernel has just found free on loopback; the server binds it a
// moment later, and a start that loses the race tries another.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    // sin_port is still 0 here, which asks the kernel to choose a port, and getsockname reads the
    // choice back. A failure of either call leaves the result 0.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

std::string LastLines(const fs::path& file, std::size_t count) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string text;
    // With 40 lines and a count of 12 this starts at index 28. A shorter file starts at 0, because
    // the unsigned subtraction would otherwise wrap round.
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) {
        text += "\n  " + lines[i];
    }
    return text.empty() ? " (" + file.string() + " is empty)" : text;
}

// Plain numbers, looked up before the fork, so the child need not call getpwnam. The ids count
// only when `drop` is true.
struct Account {
    bool drop = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Runs `args` as a child with its output appended to `log`, as `account`
// when it drops root. With `tied` it gets SIGQUIT (immediate shutdown) when
// the thread that started it ends. Everything is prepared before the fork:
// the child only makes async-signal-safe calls.
pid_t Spawn(const std::vector<std::string>& args, const Account& account, const fs::path& log, bool tied,
            std::string& error) {
    // The pointers borrow the strings in `args`, which outlive the call to fork. execv needs the
    // null entry at the end.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // Opened before the change of user, so the server account needs no rights to the log file
    // itself. The close-on-exec flag is not copied by dup2, so the new program keeps only its
    // three standard descriptors. Appending keeps the output of earlier starts.
    const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (logFd < 0 || nullFd < 0) {
        error = "cannot open " + log.string() + ": " + std::strerror(errno);
        if (logFd >= 0) close(logFd);
        if (nullFd >= 0) close(nullFd);
        return -1;
    }
    // Taken before the fork so the child can compare it with getppid: a parent that ended before
    // prctl took effect would send no signal, and the child must then leave by itself.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(nullFd, STDIN_FILENO);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        // The groups must change while the process is still root; after setuid it would no longer
        // have the right to change them.
        if (account.drop && (setgroups(0, nullptr) != 0 || setgid(account.gid) != 0 || setuid(account.uid) != 0)) {
            // _exit skips the exit handlers and stream buffers copied from the parent, which a
            // plain exit would run and flush a second time.
            _exit(126);
        }
        // After the change of user, which would clear it.
        if (tied && (prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || getppid() != parent)) _exit(125);
        // execv returns only when it fails, so the next line is reached just then. Describe turns
        // the codes 125 to 127 back into words, so the two must change together.
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(logFd);
    close(nullFd);
    if (pid < 0) error = std::string("fork: ") + std::strerror(errno);
    return pid;
}

// Waits for `pid` up to `timeout`; its wait status, or -1 when it still runs.
int WaitFor(pid_t pid, std::chrono::steady_clock::duration timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll, which comes before the deadline check, so even a zero timeout
        // looks once. A real wait status is not negative, which leaves -1 free to mean "still
        // running".
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        // waitpid has no such child to report on, so it counts as ended, with status 0.
        if (done < 0) return 0;
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string Describe(int status) {
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
            case 125: return "could not tie itself to the test";
            case 126: return "could not change to the server account";
            case 127: return "could not be executed";
            default: return "exited with " + std::to_string(WEXITSTATUS(status));
        }
    }
    if (WIFSIGNALED(status)) return std::string("was killed by ") + strsignal(WTERMSIG(status));
    return "ended";
}

}  // namespace

fs::path TestPostgres::FindBinaries(std::string& why) {
    // An empty variable counts as unset. One that names a folder without the programs ends the
    // search with a reason, rather than falling back to another installation the user did not ask
    // for.
    if (const char* set = std::getenv("BRELLOW_POSTGRES_BIN"); set && *set) {
        if (HoldsBinaries(set)) return set;
        why = std::string("BRELLOW_POSTGRES_BIN=") + set + " holds no initdb and postgres";
        return {};
    }
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        for (std::string dir; std::getline(dirs, dir, ':');) {
            // An empty entry in PATH, which a shell would take as the current folder, is passed
            // over.
            if (!dir.empty() && HoldsBinaries(dir)) return dir;
        }
    }
    std::vector<fs::path> versions;
    std::error_code ec;
    // With `ec` a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        if (HoldsBinaries(entry.path() / "bin")) versions.push_back(entry.path());
    }
    // The comparison puts the newer version first, so the minimum is the one wanted: of 15 and 16
    // it is 16.
    if (!versions.empty()) return *std::min_element(versions.begin(), versions.end(), NewerVersion) / "bin";
    why = "PostgreSQL is not installed: no initdb and postgres on PATH or in /usr/lib/postgresql/*/bin "
          "(apt-get install postgresql, or set BRELLOW_POSTGRES_BIN to their folder)";
    return {};
}

std::unique_ptr<TestPostgres> TestPostgres::Start(const fs::path& binaries, std::string& error, Disk disk) {
    // The constructor is private, so make_unique cannot reach it. From here on each early return
    // destroys the object, which also clears up what has been made so far.
    std::unique_ptr<TestPostgres> server(new TestPostgres());
    server->binaries_ = binaries;
    server->disk_ = disk;
    Account account;
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) user = getpwnam("nobody");
        if (!user) {
            error = "running as root, and neither a postgres nor a nobody account exists to run PostgreSQL as";
            return nullptr;
        }
        // getpwnam returns a pointer to storage that a later call may overwrite, so only the two
        // numbers are kept.
        account = {true, user->pw_uid, user->pw_gid};
    }
    server->dropRoot_ = account.drop;
    server->uid_ = account.uid;
    server->gid_ = account.gid;

    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "brellow-postgres-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so `pattern` holds the real path afterwards. The
    // folder is open to its owner alone, hence the chown below when the server runs as another
    // account.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a folder " + pattern + ": " + std::strerror(errno);
        return nullptr;
    }
    // Set as soon as the folder exists, so the destructor removes it on the failures that follow.
    server->folder_ = pattern;
    if (account.drop && chown(pattern.c_str(), account.uid, account.gid) != 0) {
        error = "cannot give " + pattern + " to the server account: " + std::strerror(errno);
        return nullptr;
    }

    server->password_ = RandomHex(16);
    const fs::path passwordFile = server->folder_ / "password";
    {
        // The inner block closes the stream, so the password has been written out before initdb
        // reads the file.
        std::ofstream out(passwordFile);
        out << server->password_ << '\n';
    }
    if (account.drop && chown(passwordFile.c_str(), account.uid, account.gid) != 0) {
        error = "cannot give " + passwordFile.string() + " to the server account: " + std::strerror(errno);
        return nullptr;
    }
    // Passwords over TCP, as a deployed server has them; no fsync while the
    // cluster is made (a test cluster does not outlive a machine crash).
    const fs::path initLog = server->folder_ / "initdb.log";
    const pid_t initdb = Spawn({(binaries / "initdb").string(), "-D", (server->folder_ / "data").string(), "-U",
                                kUser, "--pwfile=" + passwordFile.string(), "-E", "UTF8", "--locale=C",
                                "--auth-local=trust", "--auth-host=scram-sha-256", "--no-sync", "--no-instructions"},
                               account, initLog, false, error);
    if (initdb < 0) return nullptr;
    const int status = WaitFor(initdb, kStartTimeout);
    // Done before the status is looked at, so the file goes on failure too.
    fs::remove(passwordFile, ec);
    if (status != 0) {
        if (status < 0) {
            // A negative status means initdb still runs. It is killed and reaped before the
            // return, because the destructor then deletes the folder it writes to.
            kill(initdb, SIGKILL);
            waitpid(initdb, nullptr, 0);
        }
        error = "initdb " + (status < 0 ? std::string("did not finish") : Describe(status)) + ":" +
                LastLines(initLog, 12);
        return nullptr;
    }
    // A start that lost its port to another program tries a new one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        server->port_ = FreeLoopbackPort();
        error.clear();
        if (server->Launch(error)) return server;
        // The text can be found here because Launch adds the last lines of the server's log to
        // `error`. A failure without it ends the loop, since another port would not help.
        if (error.find("could not bind") == std::string::npos) break;
    }
    return nullptr;
}

// Serves both the first start and a restart. Each false return leaves pid_ at -1 with no child
// left to reap, so the caller may try again.
bool TestPostgres::Launch(std::string& error) {
    const fs::path log = folder_ / "postgres.log";
    const std::string port = std::to_string(port_);
    pid_ = Spawn({(binaries_ / "postgres").string(), "-D", (folder_ / "data").string(), "-p", port, "-k",
                  folder_.string(), "-c", "listen_addresses=127.0.0.1", "-c", "max_connections=200", "-c",
                  disk_ == Disk::Sync ? "fsync=on" : "fsync=off"},
                 {dropRoot_, uid_, gid_}, log, true, error);
    if (pid_ < 0) return false;
    // The ping only asks whether the server accepts connections, so it needs no user or password.
    // The null entries end both lists, which must stay in step.
    const char* keywords[] = {"host", "port", "dbname", "connect_timeout", nullptr};
    const char* values[] = {"127.0.0.1", port.c_str(), "postgres", "2", nullptr};
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (PQpingParams(keywords, values, 0) == PQPING_OK) return true;
        int status = 0;
        // Notices a server that ended during startup at once, instead of pinging until the 30 s
        // are over. This call also reaps it, so pid_ must be cleared: the system may give that
        // number to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error = "postgres " + Describe(status) + ":" + LastLines(log, 12);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    error = "postgres did not accept connections on 127.0.0.1:" + port + " within 30 s:" + LastLines(log, 12);
    return false;
}

TestPostgres::~TestPostgres() {
    std::string ignored;
    // The cluster is about to be deleted, so a quick stop without a checkpoint will do. The server
    // has to be gone before its folder is removed.
    if (Running()) Stop(false, ignored);
    std::error_code ec;
    // The folder is empty when Start gave up before making one.
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

const char* TestPostgres::User() { return kUser; }

std::string TestPostgres::ConnectionString(const std::string& database) const {
    // The values go in unquoted, so `database` must hold no spaces, quotes or backslashes; names
    // such as test_1 fit.
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=" + kUser + " password=" + password_ +
           " dbname=" + database + " connect_timeout=5";
}

std::string TestPostgres::CreateDatabase(std::string& error) {
    // The number rises before the attempt, so a failed creation does not hand its name to the next
    // call. It lives in this object and so goes on counting across a restart.
    const std::string name = "test_" + std::to_string(++databases_);
    try {
        pqxx::connection connection(ConnectionString("postgres"));
        // PostgreSQL refuses CREATE DATABASE inside a transaction block, so the statement runs
        // without one.
        pqxx::nontransaction work(connection);
        work.exec0("CREATE DATABASE " + work.quote_name(name));
    } catch (const std::exception& e) {
        error = "cannot create database " + name + ": " + e.what();
        return {};
    }
    return name;
}

bool TestPostgres::Stop(bool fast, std::string& error) {
    if (!Running()) {
        error = "the server is not running";
        return false;
    }
    // postgres takes SIGINT as a fast shutdown and SIGQUIT as an immediate one.
    kill(pid_, fast ? SIGINT : SIGQUIT);
    int status = WaitFor(pid_, kStopTimeout);
    if (status < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        error = "postgres did not stop within 30 s; killed";
    }
    pid_ = -1;
    // After a forced kill `status` is still -1, so the caller gets false although the server is
    // gone and Restart may follow. The server's own exit code is not judged.
    return status >= 0;
}

bool TestPostgres::Restart(std::string& error) {
    if (Running()) {
        error = "the server is already running";
        return false;
    }
    // port_ is unchanged, so connection strings handed out earlier work again. Unlike Start, this
    // makes one attempt and does not move to another port.
    return Launch(error);
}

const SharedPostgres& TheTestPostgres() {
    static SharedPostgres shared;
    static std::unique_ptr<TestPostgres> server;
    static bool started = false;
    if (!started) {
        // Set before the attempt, so a failure or a missing installation is remembered and later
        // calls return the same reason without running initdb again. The first call must have
        // returned before another thread makes one.
        started = true;
        const fs::path binaries = TestPostgres::FindBinaries(shared.skipReason);
        if (!binaries.empty()) {
            server = TestPostgres::Start(binaries, shared.error);
            // A borrowed pointer: the static unique_ptr owns the server and stops it when the
            // program exits.
            shared.server = server.get();
        }
    }
    return shared;
}

}  // namespace testing_support
