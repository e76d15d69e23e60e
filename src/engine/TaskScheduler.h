// Runs the timed tasks of one scene. Internal to the engine: components use
// Component::StartTask / StopTask / StopAllTasks.
//
// Slots never move, so a handle is a slot index plus a generation; the
// resume order is the start order, kept in a separate list that is
// compacted after each pass. Capacity grows only when more tasks are alive
// than ever before, so steady frames allocate nothing.
#pragma once

#include "engine/Task.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
struct FrameTime;

class TaskScheduler {
public:
    explicit TaskScheduler(const FrameTime& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    /// Takes the task, runs its first pass now and returns its handle.
    TaskHandle Start(Component* owner, Task task);
    /// Ends the task of `handle` and empties the handle; harmless when it has ended.
    void Stop(TaskHandle& handle);
    /// Ends every task owned by `owner`.
    void StopAll(const Component* owner);
    /// Resumes every task whose wait is over (the frame's task pass).
    void ResumeDue();

    [[nodiscard]] bool IsRunning(const TaskHandle& handle) const;
    [[nodiscard]] const FrameTime& Time() const { return time_; }

private:
    struct Slot {
        Task::Handle coroutine;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool running = false;
        bool stopRequested = false;
    };

    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    [[nodiscard]] bool IsDue(const Slot& slot) const;

    const FrameTime& time_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> releasedSlots_;
    std::vector<std::uint32_t> order_;
};

}  // namespace engine
