// The three tick interfaces of the run's main loop (see ProcessingUpdate).
#pragma once

namespace brellow {

/// Called every frame while registered.
class ITick {
public:
    virtual ~ITick() = default;
    virtual void Tick() = 0;
};

/// Called every fixed step while registered.
class IFixedTick {
public:
    virtual ~IFixedTick() = default;
    virtual void FixedTick() = 0;
};

/// Called after each frame's updates and tasks while registered.
class ILateTick {
public:
    virtual ~ILateTick() = default;
    virtual void LateTick() = 0;
};

}  // namespace brellow
