// The four driving behaviours: each moves RoadConfig's speed once per fixed
// step while it is current. Data assets, shared by reference.
#pragma once

#include "engine/Curve.h"

namespace brellow {

class RoadConfig;

class BusBehaviour {
public:
    virtual ~BusBehaviour() = default;
    /// Runs each time the behaviour becomes current (also when chosen again).
    virtual void OnBehaviourEnter() = 0;
    /// One fixed step of `stepTime` seconds.
    virtual void Behave(float stepTime) = 0;
};

/// First gear of a run and the restart after a revive.
class Acceleration final : public BusBehaviour {
public:
    RoadConfig* roadConfig = nullptr;
    bool isSpeedEnough = false;  ///< true from entry until the tap window has opened

    void OnBehaviourEnter() override;
    void Behave(float stepTime) override;
};

/// After each accepted shift.
class Boost final : public BusBehaviour {
public:
    RoadConfig* roadConfig = nullptr;

    void OnBehaviourEnter() override;
    void Behave(float stepTime) override;
};

/// A missed shift: brake to a halt, then the run fails.
class Brake final : public BusBehaviour {
public:
    engine::Curve speed;  ///< speed lost per fixed step against normalised braking time; positive
    RoadConfig* roadConfig = nullptr;
    float currentPower = 0.0f;   ///< seconds of braking so far
    bool brakedApplied = false;  ///< true until the failed run has been reported

    void OnBehaviourEnter() override;
    void Behave(float stepTime) override;
};

/// After the top gear: slow down at the destination, then the trip completes.
class Stop final : public BusBehaviour {
public:
    RoadConfig* roadConfig = nullptr;
    bool isLastGear = false;  ///< set when the top gear is engaged, cleared when the station is placed

    void OnBehaviourEnter() override;
    void Behave(float stepTime) override;
};

}  // namespace brellow
