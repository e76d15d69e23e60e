// Timed tasks: C++20 coroutines owned by a component.
//
// A task is started with Component::StartTask, which runs it at once up to
// its first wait and returns its one owning handle. Waits resume in the
// frame's task pass, after the per-frame updates and before the late
// updates:
//   co_await NextFrame();        the next frame
//   co_await Seconds(0.5f);      the first frame at least 0.5 s of game time later
//   co_await Until(predicate);   the first task pass in which predicate() is true
//                                (at once when it already holds)
// A task ends when its body returns, when it is stopped through its handle
// or its component's StopAllTasks, or when its component is destroyed or its
// object deactivated. A task stopped while it runs (by itself or by a call
// it makes) ends at its next suspension; it is never destroyed mid-run.
#pragma once

#include "engine/detail/Coroutine.h"
#include "engine/detail/TaskFrames.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class TaskScheduler;

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, Until };

struct WaitState {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;     // frame in which the task suspended
    double resumeAt = 0.0;      // game time for Seconds
    bool (*predicate)(void*) = nullptr;
    void* predicateContext = nullptr;
};

}  // namespace detail

/// Return type of a timed task's coroutine body. Move-only; hand it to StartTask.
class [[nodiscard]] Task {
public:
    struct promise_type {
        detail::WaitState wait;
        TaskScheduler* scheduler = nullptr;

        // Frames are recycled: starting a task in a steady frame allocates nothing.
        static void* operator new(std::size_t size) { return detail::AllocateTaskFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeTaskFrame(frame, size); }

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Task(Handle handle) : handle_(handle) {}
    Handle handle_;
};

/// The one owning handle of a started task. Move-only; an empty or stale
/// handle (the task ended) is harmless to stop.
class TaskHandle {
public:
    TaskHandle() = default;
    TaskHandle(TaskHandle&& other) noexcept
        : slot_(std::exchange(other.slot_, kNone)), generation_(other.generation_) {}
    TaskHandle& operator=(TaskHandle&& other) noexcept {
        slot_ = std::exchange(other.slot_, kNone);
        generation_ = other.generation_;
        return *this;
    }
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;

    [[nodiscard]] bool Empty() const { return slot_ == kNone; }

private:
    friend class TaskScheduler;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    TaskHandle(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
    std::uint32_t slot_ = kNone;
    std::uint32_t generation_ = 0;
};

namespace detail {
void SuspendForNextFrame(Task::promise_type& promise);
void SuspendForSeconds(Task::promise_type& promise, float seconds);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { detail::SuspendForNextFrame(h.promise()); }
    void await_resume() const noexcept {}
};

struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept { detail::SuspendForSeconds(h.promise(), seconds); }
    void await_resume() const noexcept {}
};

/// Waits until `predicate()` is true; it is checked in every task pass.
template <typename Predicate>
struct Until {
    explicit Until(Predicate p) : predicate(std::move(p)) {}
    Predicate predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(Task::Handle h) noexcept {
        auto& wait = h.promise().wait;
        wait.kind = detail::WaitKind::Until;
        wait.predicate = [](void* self) { return static_cast<Until*>(self)->predicate(); };
        wait.predicateContext = this;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
