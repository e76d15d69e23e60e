// A fixed number of connections to one PostgreSQL database, shared by the
// server's worker threads: a thread leases one for one operation and gives
// it back. Connections are opened on first need. One found broken (the
// database restarted), or closed by the server before it is leased, is
// dropped with every idle one, since they all went with the same server;
// the next lease connects afresh. Several server processes each keep their
// own pool against the same database.
#pragma once

#include <pqxx/pqxx>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class PostgresConnectionPool {
public:
    /// Runs on every new connection before it is leased (prepares statements).
    using Setup = std::function<void(pqxx::connection&)>;

    /// `connection` is a libpq connection string or URI. Nothing connects yet.
    PostgresConnectionPool(std::string connection, int size, std::chrono::milliseconds waitForFree, Setup setup);

    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        [[nodiscard]] pqxx::connection& Connection() { return *connection_; }
        /// The connection is broken: drop it, and the idle ones with it.
        void Discard();

    private:
        friend class PostgresConnectionPool;
        Lease(PostgresConnectionPool& pool, std::unique_ptr<pqxx::connection> connection);
        PostgresConnectionPool* pool_;
        std::unique_ptr<pqxx::connection> connection_;
    };

    /// A connection of its own until the lease goes. Waits for a free one up
    /// to the pool's wait; throws pqxx::broken_connection when none frees up
    /// or a new one cannot be opened.
    [[nodiscard]] Lease Acquire();

    [[nodiscard]] int Size() const { return size_; }

private:
    void Return(std::unique_ptr<pqxx::connection> connection, bool broken);

    const std::string connection_;
    const int size_;
    const std::chrono::milliseconds waitForFree_;
    const Setup setup_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int leased_ = 0;
};

}  // namespace server
