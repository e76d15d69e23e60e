/*
 * Runs coroutine tasks held in slots. Start gives a coroutine a slot and runs it up to its first
 * wait, the suspend functions record in its promise what it waits for, and ResumeDue resumes those
 * whose wait is over. Resume and Finish are the shared path for running and ending a task. A stop
 * that reaches a task in the middle of its own run is only noted, and Resume ends the task once
 * control comes back.
 */
#include "engine/TaskScheduler.h"

#include "engine/FrameTime.h"

#include <cassert>

namespace engine {

namespace detail {

void SuspendForNextFrame(Task::promise_type& promise) {
    promise.wait.kind = WaitKind::NextFrame;
    // IsDue asks for a later frame than this one, so a task resumed in a pass cannot run again in
    // that same pass.
    promise.wait.frame = promise.scheduler->Time().frameCount;
}

void SuspendForSeconds(Task::promise_type& promise, float seconds) {
    const FrameTime& time = promise.scheduler->Time();
    promise.wait.kind = WaitKind::Seconds;
    // Even a wait of 0 seconds lasts until the next frame, because the frame is checked as well as
    // the time.
    promise.wait.frame = time.frameCount;
    promise.wait.resumeAt = time.time + static_cast<double>(seconds);
}

}  // namespace detail

TaskScheduler::TaskScheduler(const FrameTime& time) : time_(time) {
    slots_.reserve(256);
    freeSlots_.reserve(256);
    releasedSlots_.reserve(256);
    order_.reserve(256);
}

TaskScheduler::~TaskScheduler() {
    for (Slot& slot : slots_) {
        if (slot.coroutine) slot.coroutine.destroy();
    }
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
    Task::Handle coroutine = task.Release();
    if (!coroutine) return {};
    coroutine.promise().scheduler = this;

    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.coroutine = coroutine;
    slot.owner = owner;
    slot.running = false;
    slot.stopRequested = false;
    // Listed before the first pass, so tasks started by that pass come after this one in the
    // resume order.
    order_.push_back(index);

    // Built before Resume, since the first pass may end the task and raise the generation; the
    // handle returned is then already out of date. The pass may also grow slots_, which would
    // leave `slot` dangling.
    TaskHandle handle(index, slot.generation);
    Resume(index);
    return handle;
}

void TaskScheduler::Resume(std::uint32_t index) {
    slots_[index].running = true;
    slots_[index].coroutine.promise().wait.kind = detail::WaitKind::None;
    slots_[index].coroutine.resume();
    // The task may have started others: re-read the slot.
    Slot& slot = slots_[index];
    slot.running = false;
    if (slot.stopRequested || slot.coroutine.done()) Finish(index);
}

void TaskScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    Task::Handle coroutine = slot.coroutine;
    slot.coroutine = {};
    slot.owner = nullptr;
    slot.stopRequested = false;
    // Handles given out for the ended task stop matching here, even after the slot is reused.
    ++slot.generation;
    // Reused only after the next compaction, so no stale order entry can name it.
    releasedSlots_.push_back(index);
    // Destroyed last: destructors in the frame may call the scheduler again, and they then find
    // the slot already empty.
    coroutine.destroy();
}

void TaskScheduler::Stop(TaskHandle& handle) {
    const std::uint32_t index = handle.slot_;
    const std::uint32_t generation = handle.generation_;
    handle = TaskHandle();
    if (index >= slots_.size()) return;
    Slot& slot = slots_[index];
    if (slot.generation != generation || !slot.coroutine) return;
    if (slot.running) {
        // A running coroutine must not be destroyed from inside itself, so Resume finishes it
        // after it suspends.
        slot.stopRequested = true;
    } else {
        Finish(index);
    }
}

void TaskScheduler::StopAll(const Component* owner) {
    for (std::uint32_t index = 0; index < slots_.size(); ++index) {
        Slot& slot = slots_[index];
        if (!slot.coroutine || slot.owner != owner) continue;
        if (slot.running) {
            slot.stopRequested = true;
        } else {
            Finish(index);
        }
    }
}

bool TaskScheduler::IsRunning(const TaskHandle& handle) const {
    if (handle.slot_ >= slots_.size()) return false;
    const Slot& slot = slots_[handle.slot_];
    // A task told to stop during its own run counts as ended at once, though its frame still
    // exists.
    return slot.generation == handle.generation_ && slot.coroutine && !slot.stopRequested;
}

bool TaskScheduler::IsDue(const Slot& slot) const {
    const detail::WaitState& wait = slot.coroutine.promise().wait;
    switch (wait.kind) {
        case detail::WaitKind::NextFrame:
            // A task that suspends in frame 100 is due from frame 101 on.
            return time_.frameCount > wait.frame;
        case detail::WaitKind::Seconds:
            // The tolerance absorbs the rounding of float waits (0.3f is 0.3 + 1.2e-8) and of the
            // frame clock, so 18 frames of 1/60 s make 0.3 s; it is far below any frame.
            return time_.frameCount > wait.frame && time_.time + 1e-6 >= wait.resumeAt;
        case detail::WaitKind::Until:
            return wait.predicate(wait.predicateContext);
        case detail::WaitKind::None:
            return false;
    }
    return false;
}

void TaskScheduler::ResumeDue() {
    // Tasks started during the pass are appended and looked at too; their
    // first pass already ran, so only a true Until can resume them again.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        const Slot& slot = slots_[index];
        if (!slot.coroutine || slot.running || !IsDue(slot)) continue;
        Resume(index);
    }
    // Compaction waits for the loop to end, as erasing earlier would shift the entries under `i`.
    // Old entries leave order_ before their slots become free; otherwise a reused slot would be
    // listed twice.
    if (!releasedSlots_.empty()) {
        std::erase_if(order_, [this](std::uint32_t index) { return !slots_[index].coroutine; });
        freeSlots_.insert(freeSlots_.end(), releasedSlots_.begin(), releasedSlots_.end());
        releasedSlots_.clear();
    }
}

}  // namespace engine
