// A pool of verifier worker processes (brellow-verifier), each fed one
// replay at a time over its pipes. Processes, not threads: the game keeps
// one-instance components, so a process plays one game at a time, and a
// replay that crashes or hangs its worker costs that worker only (it is
// killed and started afresh).
#pragma once

#include "server/pool/VerifierProtocol.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

/// A replay that could not be checked (not a fault of the replay's maker,
/// except a timeout): the server answers 503, the client retries later.
struct VerifierFailure {
    std::string message;
};

class VerifierPool {
public:
    /// Starts `workers` processes of `program` with `arguments`; throws
    /// std::runtime_error naming the program when one cannot start.
    VerifierPool(std::string program, std::vector<std::string> arguments, int workers, std::chrono::milliseconds timeout);
    ~VerifierPool();
    VerifierPool(const VerifierPool&) = delete;
    VerifierPool& operator=(const VerifierPool&) = delete;

    /// Waits for an idle worker and has it play `replay`. A worker that dies,
    /// answers nonsense or takes longer than the timeout is replaced; then
    /// `failure` says what happened and the answer is empty.
    [[nodiscard]] std::optional<VerifierAnswer> Verify(std::string_view replay, VerifierFailure& failure);

    [[nodiscard]] int size() const { return static_cast<int>(workers_.size()); }
    /// Workers started afresh so far after a death or a timeout.
    [[nodiscard]] int restarts() const;

private:
    struct Worker {
        pid_t pid = -1;
        int toWorker = -1;
        int fromWorker = -1;
        std::string pending;  // bytes read past the last answer's line
    };

    void Start(Worker& worker);
    void Stop(Worker& worker);
    /// Sends the request and reads the answer line; false with `failure` set.
    bool Exchange(Worker& worker, std::string_view request, std::string& line, VerifierFailure& failure);

    std::string program_;
    std::vector<std::string> arguments_;
    std::chrono::milliseconds timeout_;
    mutable std::mutex mutex_;
    std::condition_variable idleChanged_;
    std::vector<Worker> workers_;
    std::vector<std::size_t> idle_;
    int alive_ = 0;  // workers running, busy or idle
    int restarts_ = 0;
};

}  // namespace server
