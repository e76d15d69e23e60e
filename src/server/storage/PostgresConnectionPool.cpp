#include "server/storage/PostgresConnectionPool.h"

#include <poll.h>

#include <utility>

namespace server {
namespace {

// An idle connection has nothing to read: when its socket is readable, the
// server has closed its end (a shutdown, a restart) or said why it is about to.
bool ClosedByServer(const pqxx::connection& connection) {
    pollfd socket{connection.sock(), POLLIN, 0};
    return socket.fd < 0 || poll(&socket, 1, 0) != 0;
}

}  // namespace

PostgresConnectionPool::PostgresConnectionPool(std::string connection, int size, std::chrono::milliseconds waitForFree,
                                               Setup setup)
    : connection_(std::move(connection)), size_(size < 1 ? 1 : size), waitForFree_(waitForFree),
      setup_(std::move(setup)) {}

PostgresConnectionPool::Lease::Lease(PostgresConnectionPool& pool, std::unique_ptr<pqxx::connection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

PostgresConnectionPool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), connection_(std::move(other.connection_)) {}

PostgresConnectionPool::Lease::~Lease() {
    if (pool_) pool_->Return(std::move(connection_), false);
}

void PostgresConnectionPool::Lease::Discard() {
    if (pool_) std::exchange(pool_, nullptr)->Return(std::move(connection_), true);
}

PostgresConnectionPool::Lease PostgresConnectionPool::Acquire() {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, waitForFree_, [&] { return !idle_.empty() || leased_ < size_; })) {
        throw pqxx::broken_connection("all " + std::to_string(size_) + " connections stayed busy for " +
                                      std::to_string(waitForFree_.count()) + " ms");
    }
    ++leased_;
    std::vector<std::unique_ptr<pqxx::connection>> dropped;
    if (!idle_.empty()) {
        std::unique_ptr<pqxx::connection> connection = std::move(idle_.back());
        idle_.pop_back();
        if (!ClosedByServer(*connection)) return Lease(*this, std::move(connection));
        // The others went with the same server.
        dropped.swap(idle_);
        dropped.push_back(std::move(connection));
    }
    // Connecting takes a while: not under the lock, so other leases go on.
    lock.unlock();
    dropped.clear();
    try {
        auto connection = std::make_unique<pqxx::connection>(connection_);
        setup_(*connection);
        return Lease(*this, std::move(connection));
    } catch (...) {
        Return(nullptr, true);
        throw;
    }
}

void PostgresConnectionPool::Return(std::unique_ptr<pqxx::connection> connection, bool broken) {
    std::vector<std::unique_ptr<pqxx::connection>> dropped;
    {
        std::lock_guard lock(mutex_);
        --leased_;
        if (broken) {
            dropped.swap(idle_);
        } else if (connection && connection->is_open()) {
            idle_.push_back(std::move(connection));
        }
    }
    // Closed outside the lock: closing talks to the server.
    freed_.notify_one();
}

}  // namespace server
