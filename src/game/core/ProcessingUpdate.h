// The run's main loop: objects that move during a run register here and are
// called every frame, fixed step and late pass in registration order.
//
// The loops re-read the list and its counter after every call, so an entry
// added during a pass is called later in the same pass, and an entry removed
// at or before the current index makes the loop skip the one that followed
// it for this pass. Nothing is copied or allocated per pass.
#pragma once

#include "game/core/Singleton.h"
#include "game/core/Ticks.h"

#include <vector>

namespace brellow {

class ProcessingUpdate : public Singleton<ProcessingUpdate> {
public:
    ProcessingUpdate();

    /// Registers the object in the list of every tick interface it implements
    /// (no duplicate check: added twice, it runs twice per pass).
    template <typename T>
    void Add(T* updateble) {
        AddEntries(dynamic_cast<ITick*>(updateble), dynamic_cast<IFixedTick*>(updateble), dynamic_cast<ILateTick*>(updateble));
    }

    /// Removes the first occurrence from each list; unregistered objects change nothing.
    template <typename T>
    void Remove(T* updateble) {
        RemoveEntries(dynamic_cast<ITick*>(updateble), dynamic_cast<IFixedTick*>(updateble), dynamic_cast<ILateTick*>(updateble));
    }

    [[nodiscard]] int countTicks() const { return countTicks_; }
    [[nodiscard]] int countTicksFixed() const { return countTicksFixed_; }
    [[nodiscard]] int countTicksLate() const { return countTicksLate_; }

protected:
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void AddEntries(ITick* tick, IFixedTick* fixedTick, ILateTick* lateTick);
    void RemoveEntries(ITick* tick, IFixedTick* fixedTick, ILateTick* lateTick);

    std::vector<ITick*> ticks;
    std::vector<IFixedTick*> fixedTicks;
    std::vector<ILateTick*> lateTicks;
    int countTicks_ = 0;
    int countTicksFixed_ = 0;
    int countTicksLate_ = 0;
};

}  // namespace brellow
