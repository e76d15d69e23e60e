// The bus model's animations: a bus-up when it pulls away and a gear-change
// on every accepted shift. Each bus object carries one of the three variants.
#pragma once

#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace brellow {

class BusAnimationControl : public engine::Component {
public:
    virtual void PlayBusUp() = 0;
    virtual void PlayGearChange() = 0;

    /// The bus model's animation, target of the triggers (null on BusWithoutAnim).
    engine::Animator* busAnimation = nullptr;

protected:
    /// Takes the animation on the object's first child.
    void FindAnimation();
};

/// Both animations.
class BusWithAnim final : public BusAnimationControl {
public:
    void PlayBusUp() override;
    void PlayGearChange() override;

protected:
    void OnEnable() override { FindAnimation(); }
};

/// No animation at all.
class BusWithoutAnim final : public BusAnimationControl {
public:
    void PlayBusUp() override {}
    void PlayGearChange() override {}
};

/// The gear-change animation only.
class BusWithoutBusUpAnim final : public BusAnimationControl {
public:
    void PlayBusUp() override {}
    void PlayGearChange() override;

protected:
    void OnEnable() override { FindAnimation(); }
};

}  // namespace brellow
