// A throwaway PostgreSQL server for tests and benchmarks: its own cluster
// (initdb) in a fresh temporary folder, listening on a free loopback port
// and on a Unix socket in that folder, stopped and removed when this object
// goes. PostgreSQL refuses to run as root, so under root (CI) initdb and the
// server run as the `postgres` account (Debian's package makes it), else
// `nobody`. The server is this process's child and dies with it, even when a
// test crashes: start and restart it from the main thread, since the kernel
// ties that to the thread that forked.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace testing_support {

class TestPostgres {
public:
    /// The folder holding initdb and postgres: $BRELLOW_POSTGRES_BIN, else the
    /// first on PATH, else Debian's newest /usr/lib/postgresql/<version>/bin.
    /// Empty, with `why` saying where it looked, when none holds both.
    [[nodiscard]] static std::filesystem::path FindBinaries(std::string& why);

    /// Whether commits wait for the disk. Tests do without: a stopped or
    /// killed server keeps every commit either way (the system holds the
    /// writes), only a machine crash would lose them, and restarts are quicker.
    /// Benchmarks measure what a deployed server does.
    enum class Disk { NoSync, Sync };

    /// A new cluster, running and accepting connections. Null with `error`
    /// set (the server's own last lines included) when it cannot be made.
    [[nodiscard]] static std::unique_ptr<TestPostgres> Start(const std::filesystem::path& binaries,
                                                             std::string& error, Disk disk = Disk::NoSync);
    ~TestPostgres();
    TestPostgres(const TestPostgres&) = delete;
    TestPostgres& operator=(const TestPostgres&) = delete;

    /// A libpq connection string for `database` over TCP on loopback, with
    /// the cluster's password (random per cluster).
    [[nodiscard]] std::string ConnectionString(const std::string& database) const;

    /// Creates an empty database with a name no other call gave; its name,
    /// or empty with `error` set.
    [[nodiscard]] std::string CreateDatabase(std::string& error);

    /// Shuts the server down and waits until it is gone: `fast` rolls back
    /// open transactions and checkpoints, otherwise it stops at once as in a
    /// crash (recovery from the log at the next start). False with `error`.
    bool Stop(bool fast, std::string& error);
    /// Starts it again on the same folder and port; waits until it accepts.
    bool Restart(std::string& error);

    /// The cluster's password, for a client that takes it apart (PGPASSWORD).
    [[nodiscard]] const std::string& Password() const { return password_; }
    /// The account it connects as.
    [[nodiscard]] static const char* User();

    [[nodiscard]] bool Running() const { return pid_ > 0; }
    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

private:
    TestPostgres() = default;
    bool Launch(std::string& error);

    std::filesystem::path binaries_;
    std::filesystem::path folder_;
    std::string password_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool dropRoot_ = false;
    Disk disk_ = Disk::NoSync;
    int port_ = 0;
    pid_t pid_ = -1;
    int databases_ = 0;
};

/// The one server of a test program, started on its first use and stopped
/// at exit. `server` is null with `skipReason` set when PostgreSQL is not
/// installed, or with `error` set when it is but would not start (a failure).
struct SharedPostgres {
    TestPostgres* server = nullptr;
    std::string skipReason;
    std::string error;
};
[[nodiscard]] const SharedPostgres& TheTestPostgres();

}  // namespace testing_support
