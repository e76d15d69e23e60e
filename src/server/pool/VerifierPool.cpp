/*
 * Keeps a set of verifier processes running and lends one to each replay check. Requests go down a
 * pipe to the worker's standard input, and one line of answer comes back from its standard output.
 * The mutex guards the idle list and the counters; a worker taken off the idle list belongs to the
 * calling thread alone until it is put back. A worker that fails an exchange is killed and
 * replaced before its slot is offered again.
 */
#include "server/pool/VerifierPool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace server {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

// At least one worker is started whatever the argument. If one fails to start, those already
// running are stopped here, because the destructor does not run for an object whose constructor
// threw.
VerifierPool::VerifierPool(std::string program, std::vector<std::string> arguments, int workers,
                           std::chrono::milliseconds timeout)
    : program_(std::move(program)), arguments_(std::move(arguments)), timeout_(timeout) {
    // A worker that dies while we write to it must not take the server with it.
    signal(SIGPIPE, SIG_IGN);
    workers_.resize(static_cast<std::size_t>(std::max(1, workers)));
    try {
        for (std::size_t i = 0; i < workers_.size(); ++i) {
            Start(workers_[i]);
            idle_.push_back(i);
            ++alive_;
        }
    } catch (...) {
        for (Worker& worker : workers_) Stop(worker);
        throw;
    }
}

// Stops the workers without waiting for calls in progress, so no Verify may still be running.
VerifierPool::~VerifierPool() {
    for (Worker& worker : workers_) Stop(worker);
}

void VerifierPool::Start(Worker& worker) {
    int in[2];
    int out[2];
    // Close-on-exec keeps these ends out of workers started later. A stray copy of the write end
    // would stop this worker from seeing end of input. The dup2 copies on descriptors 0 and 1 do
    // not carry the flag.
    if (pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("verifier pool: no pipe: " + std::string(std::strerror(errno)));
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        throw std::runtime_error("verifier pool: no pipe: " + std::string(std::strerror(errno)));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    argv.push_back(program_.data());
    for (std::string& argument : arguments_) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The server blocks its stop signals for one thread to take; a worker takes them as any program does.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program_.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own copies by now. Were the server to keep out[1] open, reading would
    // not report end of file when the worker dies.
    close(in[0]);
    close(out[1]);
    // posix_spawn returns its error code rather than setting errno, hence strerror on rc.
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        throw std::runtime_error("verifier pool: cannot start " + program_ + ": " + std::strerror(rc));
    }
    worker = Worker{pid, in[1], out[0], {}};
}

void VerifierPool::Stop(Worker& worker) {
    CloseFd(worker.toWorker);  // a worker at rest ends on end of input
    CloseFd(worker.fromWorker);
    if (worker.pid > 0) {
        kill(worker.pid, SIGKILL);
        // Collects the killed process so that it does not remain as a zombie. The pid of -1 set
        // below marks the slot as not running, which Verify relies on.
        waitpid(worker.pid, nullptr, 0);
    }
    worker.pid = -1;
    worker.pending.clear();
}

int VerifierPool::restarts() const {
    std::lock_guard lock(mutex_);
    return restarts_;
}

// Sends one request and reads up to the first newline; bytes beyond it stay in pending for the
// next exchange. False means failure is filled in and the worker's state is unknown, so the caller
// must replace it.
bool VerifierPool::Exchange(Worker& worker, std::string_view request, std::string& line, VerifierFailure& failure) {
    const auto deadline = std::chrono::steady_clock::now() + timeout_;
    const auto remainingMs = [&] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Clamped at zero because poll takes a negative timeout as waiting without limit. The
        // deadline is fixed once, so output arriving in small pieces does not extend it.
        return static_cast<int>(std::max<long long>(0, left.count()));
    };
    std::size_t written = 0;
    while (written < request.size()) {
        // A pipe may take only part of a large request, so the loop continues from the bytes
        // already written.
        const ssize_t n = write(worker.toWorker, request.data() + written, request.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure.message = "the verifier worker stopped taking replays";
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    for (;;) {
        if (const std::size_t end = worker.pending.find('\n'); end != std::string::npos) {
            line = worker.pending.substr(0, end);
            worker.pending.erase(0, end + 1);
            return true;
        }
        pollfd ready{worker.fromWorker, POLLIN, 0};
        const int polled = poll(&ready, 1, remainingMs());
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            failure.message = "the replay took longer than " + std::to_string(timeout_.count()) + " ms to check";
            return false;
        }
        char buffer[4096];
        const ssize_t n = read(worker.fromWorker, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure.message = "the verifier worker died while checking the replay";
            return false;
        }
        worker.pending.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<VerifierAnswer> VerifierPool::Verify(std::string_view replay, VerifierFailure& failure) {
    std::size_t index;
    {
        std::unique_lock lock(mutex_);
        // Waiting also ends when no worker is left alive, since nobody would then refill the idle
        // list and the caller would hang.
        idleChanged_.wait(lock, [&] { return !idle_.empty() || alive_ == 0; });
        if (idle_.empty()) {
            failure.message = "no verifier worker is running (" + program_ + " could not be started again)";
            return std::nullopt;
        }
        index = idle_.back();
        idle_.pop_back();
    }
    Worker& worker = workers_[index];
    std::string line;
    std::optional<VerifierAnswer> answer;
    if (Exchange(worker, EncodeRequest(replay), line, failure)) {
        answer = DecodeAnswer(line);
        if (!answer) failure.message = "the verifier worker answered something that is not an answer";
    }
    bool restarted = false;
    if (!answer) {
        // A worker that timed out could still print its answer later, and the next replay would
        // receive it. Starting afresh, with new pipes and an empty buffer, rules that out.
        Stop(worker);
        try {
            Start(worker);
            restarted = true;
        } catch (const std::runtime_error& error) {
            failure.message += "; " + std::string(error.what());
        }
    }
    {
        // The exchange and restart above ran without the lock, so other threads could use other
        // workers meanwhile.
        std::lock_guard lock(mutex_);
        if (restarted) ++restarts_;
        // A worker that could not be started again is left out of the pool.
        if (worker.pid > 0) {
            idle_.push_back(index);
        } else {
            --alive_;
        }
    }
    // Everyone is woken, not just one: if the last worker was lost, each waiting thread has to see
    // that alive_ is zero and give up.
    idleChanged_.notify_all();
    return answer;
}

}  // namespace server
