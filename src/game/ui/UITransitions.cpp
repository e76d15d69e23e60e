/*
 * Plays every shape in one table with a single template, as a show or a hide. OnAnimationStart
 * finds the content's rectangle and measures the distance, OnAnimationRunning turns progress into
 * position and scale, and OnAnimationEnd sets the final pose. The rectangle, distance and compound
 * scale are kept between these steps, so the start step must come first. Without a rectangle the
 * pose changes do nothing, while the timing and events go on.
 */
#include "game/ui/UITransitions.h"

#include "game/ui/BaseUI.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <cmath>
#include <type_traits>

namespace brellow {

namespace {

// The second field decides whether MakeTransition builds a hide or a show. Type names must be
// unique, since the lookup returns the first match.
constexpr TransitionShape kShapes[] = {
    {"HorizontalCome", false, Slide::Horizontal, Zoom::None},
    {"HorizontalComeAndZoom", false, Slide::Horizontal, Zoom::WithProgress},
    {"ScaleUp", false, Slide::None, Zoom::WithProgress},
    {"VerticalCome", false, Slide::Vertical, Zoom::None},
    {"HorizontalGo", true, Slide::Horizontal, Zoom::None},
    {"HorizontalGoAndZoom", true, Slide::Horizontal, Zoom::WithProgress},
    {"ScaleDown", true, Slide::None, Zoom::Compound},
    {"VerticalGo", true, Slide::Vertical, Zoom::None},
};

engine::RectTransform* ContentRect(const BaseUI* baseUI) {
    return baseUI->content ? baseUI->content->GetComponent<engine::RectTransform>() : nullptr;
}

// Only the one coordinate moves; the other is read back and kept.
void SetAlong(engine::RectTransform* rect, Slide slide, float value) {
    if (!rect) return;
    const engine::Vec2 at = rect->anchoredPosition;
    rect->anchoredPosition = slide == Slide::Horizontal ? engine::Vec2{value, at.y} : engine::Vec2{at.x, value};
}
void Centre(engine::RectTransform* rect) {
    if (rect) rect->anchoredPosition = {0, 0};
}
void SetScale(engine::RectTransform* rect, engine::Vec3 scale) {
    if (rect) rect->transform().localScale = scale;
}
void SetScale(engine::RectTransform* rect, float scale) { SetScale(rect, {scale, scale, scale}); }

// A whole canvas away: the content starts or ends just out of sight on any screen shape.
int EdgeOffset(Edge edge, engine::Vec2 canvas) {
    // Rounded up so that a fractional canvas is cleared entirely: a width of 1080.5 gives -1081
    // for Left and 1081 for Right.
    const int width = static_cast<int>(std::ceil(canvas.x));
    const int height = static_cast<int>(std::ceil(canvas.y));
    switch (edge) {
        case Edge::Left: return -width;
        case Edge::Right: return width;
        case Edge::Up: return height;
        case Edge::Down: return -height;
    }
    return 0;
}

}  // namespace

std::span<const TransitionShape> TransitionShapes() { return kShapes; }

const TransitionShape* FindTransitionShape(std::string_view type) {
    for (const TransitionShape& shape : kShapes) {
        if (shape.type == type) return &shape;
    }
    return nullptr;
}

template <typename Base>
void ContentTransition<Base>::OnAnimationStart(BaseUI* baseUI) {
    Base::OnAnimationStart(baseUI);
    rect = ContentRect(baseUI);
    // Measured as each transition starts: the canvas follows the window's shape.
    if (shape_.slide != Slide::None) targetPoint = EdgeOffset(edge_, baseUI->scene().canvasSize());
    if (shape_.zoom == Zoom::Compound && rect) currentScale = rect->transform().localScale;
}

template <typename Base>
void ContentTransition<Base>::OnAnimationRunning(BaseUI* /*baseUI*/, float perc) {
    constexpr bool kHides = std::is_same_v<Base, UIHideAnimation>;
    switch (shape_.zoom) {
        case Zoom::None: break;
        case Zoom::WithProgress: SetScale(rect, kHides ? 1 - perc : perc); break;
        case Zoom::Compound:
            // Multiplies what the previous frame left, so the shrink runs ahead of the progress
            // and depends on the number of frames: from 1, progress 0.25 and then 0.5 gives 0.75
            // and then 0.375, where WithProgress would be at 0.5.
            currentScale = currentScale * (1 - perc);
            SetScale(rect, currentScale);
            break;
    }
    if (shape_.slide == Slide::None) return;
    const auto far = static_cast<float>(targetPoint);
    // A show runs from the edge to 0, a hide from 0 to the edge: with targetPoint -1080 and
    // progress 0.25, a show stands at -810 and a hide at -270.
    SetAlong(rect, shape_.slide, kHides ? ULerp(0, far, perc) : ULerp(far, 0, perc));
}

template <typename Base>
void ContentTransition<Base>::OnAnimationEnd(BaseUI* baseUI) {
    constexpr bool kHides = std::is_same_v<Base, UIHideAnimation>;
    // A compound shrink is at 0 before the screen hears it ended; the others settle after.
    if (shape_.zoom == Zoom::Compound) SetScale(rect, 0.0f);
    Base::OnAnimationEnd(baseUI);
    if (shape_.zoom == Zoom::WithProgress) SetScale(rect, kHides ? 0.0f : 1.0f);
    // For a hide, the base end step has turned the canvas off before the content jumps back to the
    // centre.
    if (shape_.slide != Slide::None) Centre(rect);
}

// The member bodies are defined in this source file, so both kinds are instantiated here for other
// files to link against.
template class ContentTransition<UIShowAnimation>;
template class ContentTransition<UIHideAnimation>;

}  // namespace brellow
