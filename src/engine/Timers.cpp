#include "engine/Timers.h"

#include <cmath>

namespace engine {

void Timers::Add(Component* owner, std::string_view name, double now, float firstDelay, float period, std::function<void()> callback) {
    Entry entry;
    entry.owner = owner;
    entry.name = std::string(name);
    entry.nextTime = now + static_cast<double>(firstDelay);
    entry.period = period;
    entry.repeating = std::isfinite(period) && period > 0.0f;
    entry.callback = std::move(callback);
    // A timer added by a running callback waits in `added_`, so the list never
    // reallocates under the callback that is executing.
    (running_ ? added_ : entries_).push_back(std::move(entry));
}

void Timers::Cancel(const Component* owner) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.owner == owner) e.cancelled = true;
        }
    }
}

void Timers::Cancel(const Component* owner, std::string_view name) {
    for (auto* list : {&entries_, &added_}) {
        for (Entry& e : *list) {
            if (e.owner == owner && e.name == name) e.cancelled = true;
        }
    }
}

bool Timers::IsScheduled(const Component* owner, std::string_view name) const {
    for (const auto* list : {&entries_, &added_}) {
        for (const Entry& e : *list) {
            if (!e.cancelled && e.owner == owner && e.name == name) return true;
        }
    }
    return false;
}

void Timers::RunDue(double now) {
    // Callbacks may add or cancel timers: new ones wait in `added_`, cancelled
    // ones are swept afterwards.
    running_ = true;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // At most one call per timer per frame; missed periods catch up over the next frames.
        // The tolerance absorbs the rounding of float delays and periods (0.3f is 0.3 + 1.2e-8).
        if (entries_[i].cancelled || now + 1e-6 < entries_[i].nextTime) continue;
        if (entries_[i].repeating) {
            entries_[i].nextTime += entries_[i].period;
        } else {
            entries_[i].cancelled = true;
        }
        entries_[i].callback();
    }
    running_ = false;
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
    for (Entry& e : added_) entries_.push_back(std::move(e));
    added_.clear();
}

}  // namespace engine
