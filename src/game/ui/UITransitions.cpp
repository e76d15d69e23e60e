#include "game/ui/UITransitions.h"

#include "game/ui/BaseUI.h"

#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace brellow {

namespace {

engine::RectTransform* ContentRect(const BaseUI* baseUI) {
    return baseUI->content ? baseUI->content->GetComponent<engine::RectTransform>() : nullptr;
}

// Only the one coordinate moves; the other is read back and kept.
void SetX(engine::RectTransform* rect, float x) {
    if (rect) rect->anchoredPosition = {x, rect->anchoredPosition.y};
}
void SetY(engine::RectTransform* rect, float y) {
    if (rect) rect->anchoredPosition = {rect->anchoredPosition.x, y};
}
void Centre(engine::RectTransform* rect) {
    if (rect) rect->anchoredPosition = {0, 0};
}
void SetScale(engine::RectTransform* rect, engine::Vec3 scale) {
    if (rect) rect->transform().localScale = scale;
}
void SetScale(engine::RectTransform* rect, float scale) { SetScale(rect, {scale, scale, scale}); }

int SideOffset(HorizontalAnim side, DisplaySize display) {
    return side == HorizontalAnim::Left ? -display.width : display.width;
}
int DirectionOffset(VerticalAnim direction, DisplaySize display) {
    return direction == VerticalAnim::Up ? display.height : -display.height;
}

}  // namespace

// --- shows ---

void HorizontalCome::OnEnable(DisplaySize display) { targetPoint = SideOffset(side, display); }
void HorizontalCome::OnAnimationStart(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
}
void HorizontalCome::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    SetX(rect, ULerp(static_cast<float>(targetPoint), 0, perc));
}
void HorizontalCome::OnAnimationEnd(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationEnd(baseUI);
    Centre(rect);
}

void HorizontalComeAndZoom::OnEnable(DisplaySize display) { targetPoint = SideOffset(side, display); }
void HorizontalComeAndZoom::OnAnimationStart(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
}
void HorizontalComeAndZoom::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    SetScale(rect, perc);
    SetX(rect, ULerp(static_cast<float>(targetPoint), 0, perc));
}
void HorizontalComeAndZoom::OnAnimationEnd(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationEnd(baseUI);
    SetScale(rect, 1.0f);
    Centre(rect);
}

void ScaleUp::OnAnimationStart(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
}
void ScaleUp::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) { SetScale(rect, perc); }
void ScaleUp::OnAnimationEnd(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationEnd(baseUI);
    SetScale(rect, 1.0f);
}

void VerticalCome::OnEnable(DisplaySize display) { targetPoint = DirectionOffset(direction, display); }
void VerticalCome::OnAnimationStart(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
}
void VerticalCome::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    SetY(rect, ULerp(static_cast<float>(targetPoint), 0, perc));
}
void VerticalCome::OnAnimationEnd(BaseUI* baseUI) {
    UIShowAnimation::OnAnimationEnd(baseUI);
    Centre(rect);
}

// --- hides ---

void HorizontalGo::OnEnable(DisplaySize display) { targetPoint = SideOffset(side, display); }
void HorizontalGo::OnAnimationStart(BaseUI* baseUI) {
    UIHideAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
}
void HorizontalGo::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    SetX(rect, ULerp(0, static_cast<float>(targetPoint), perc));
}
void HorizontalGo::OnAnimationEnd(BaseUI* baseUI) {
    UIHideAnimation::OnAnimationEnd(baseUI);
    Centre(rect);
}

void HorizontalGoAndZoom::OnEnable(DisplaySize display) { targetPoint = SideOffset(side, display); }
void HorizontalGoAndZoom::OnAnimationStart(BaseUI* baseUI) {
    UIHideAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
}
void HorizontalGoAndZoom::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    SetScale(rect, 1 - perc);
    SetX(rect, ULerp(0, static_cast<float>(targetPoint), perc));
}
void HorizontalGoAndZoom::OnAnimationEnd(BaseUI* baseUI) {
    UIHideAnimation::OnAnimationEnd(baseUI);
    SetScale(rect, 0.0f);
    Centre(rect);
}

void ScaleDown::OnAnimationStart(BaseUI* baseUI) {
    UIHideAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
    if (rect) currentScale = rect->transform().localScale;
}
void ScaleDown::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    // Multiplies the scale reached so far: faster than linear, 0 only at the end.
    currentScale = currentScale * (1 - perc);
    SetScale(rect, currentScale);
}
void ScaleDown::OnAnimationEnd(BaseUI* baseUI) {
    SetScale(rect, 0.0f);
    UIHideAnimation::OnAnimationEnd(baseUI);
}

void VerticalGo::OnEnable(DisplaySize display) { targetPoint = DirectionOffset(direction, display); }
void VerticalGo::OnAnimationStart(BaseUI* baseUI) {
    UIHideAnimation::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
}
void VerticalGo::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    SetY(rect, ULerp(0, static_cast<float>(targetPoint), perc));
}
void VerticalGo::OnAnimationEnd(BaseUI* baseUI) {
    UIHideAnimation::OnAnimationEnd(baseUI);
    Centre(rect);
}

}  // namespace brellow
