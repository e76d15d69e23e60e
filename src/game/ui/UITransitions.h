// The eight transitions: four shows, four hides.
#pragma once

#include "game/ui/UITransition.h"

#include "engine/Math.h"

#include <cstdint>

namespace engine {
class RectTransform;
}

namespace brellow {

enum class HorizontalAnim : std::int32_t { Left = 0, Right = 1 };
enum class VerticalAnim : std::int32_t { Up = 0, Down = 1 };

/// to * val + (1 - val) * from: exactly the form the running steps compute.
[[nodiscard]] inline float ULerp(float from, float to, float val) { return to * val + (1 - val) * from; }

class HorizontalCome : public UIShowAnimation {
public:
    HorizontalAnim side = HorizontalAnim::Left;
    void OnEnable(DisplaySize display) override;
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
    int targetPoint = 0;
};

class HorizontalComeAndZoom : public UIShowAnimation {
public:
    HorizontalAnim side = HorizontalAnim::Left;
    void OnEnable(DisplaySize display) override;
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
    int targetPoint = 0;
};

class ScaleUp : public UIShowAnimation {
public:
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
};

class VerticalCome : public UIShowAnimation {
public:
    VerticalAnim direction = VerticalAnim::Up;
    void OnEnable(DisplaySize display) override;
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
    int targetPoint = 0;
};

class HorizontalGo : public UIHideAnimation {
public:
    HorizontalAnim side = HorizontalAnim::Left;
    void OnEnable(DisplaySize display) override;
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
    int targetPoint = 0;
};

class HorizontalGoAndZoom : public UIHideAnimation {
public:
    HorizontalAnim side = HorizontalAnim::Left;
    void OnEnable(DisplaySize display) override;
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
    int targetPoint = 0;
};

class ScaleDown : public UIHideAnimation {
public:
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
    engine::Vec3 currentScale{1, 1, 1};
};

class VerticalGo : public UIHideAnimation {
public:
    VerticalAnim direction = VerticalAnim::Up;
    void OnEnable(DisplaySize display) override;
    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    engine::RectTransform* rect = nullptr;
    int targetPoint = 0;
};

}  // namespace brellow
