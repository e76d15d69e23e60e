#include "game/core/ProcessingUpdate.h"

#include <algorithm>

namespace brellow {

namespace {

template <typename T>
bool RemoveFirst(std::vector<T*>& list, T* entry) {
    const auto it = std::find(list.begin(), list.end(), entry);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// Far more than a run registers (the bus, the RPM gauge, the road, the
// camera), so the first run's start grows no list.
constexpr std::size_t kEntriesReserved = 25;

ProcessingUpdate::ProcessingUpdate() {
    ticks.reserve(kEntriesReserved);
    fixedTicks.reserve(kEntriesReserved);
    lateTicks.reserve(kEntriesReserved);
}

void ProcessingUpdate::AddEntries(ITick* tick, IFixedTick* fixedTick, ILateTick* lateTick) {
    if (tick) {
        ticks.push_back(tick);
        ++countTicks_;
    }
    if (fixedTick) {
        fixedTicks.push_back(fixedTick);
        ++countTicksFixed_;
    }
    if (lateTick) {
        lateTicks.push_back(lateTick);
        ++countTicksLate_;
    }
}

void ProcessingUpdate::RemoveEntries(ITick* tick, IFixedTick* fixedTick, ILateTick* lateTick) {
    // Late before fixed, as the registrants expect.
    if (tick && RemoveFirst(ticks, tick)) --countTicks_;
    if (lateTick && RemoveFirst(lateTicks, lateTick)) --countTicksLate_;
    if (fixedTick && RemoveFirst(fixedTicks, fixedTick)) --countTicksFixed_;
}

void ProcessingUpdate::Update() {
    for (int index = 0; index < countTicks_; ++index) ticks[static_cast<std::size_t>(index)]->Tick();
}

void ProcessingUpdate::FixedUpdate() {
    for (int index = 0; index < countTicksFixed_; ++index) fixedTicks[static_cast<std::size_t>(index)]->FixedTick();
}

void ProcessingUpdate::LateUpdate() {
    for (int index = 0; index < countTicksLate_; ++index) lateTicks[static_cast<std::size_t>(index)]->LateTick();
}

}  // namespace brellow
