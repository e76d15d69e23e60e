// The eight designer transitions (four shows, four hides) are one
// parameterised transition: each name in transitions.json is a shape (show
// or hide, which axis it slides along, how it scales) and a sliding one
// takes the screen edge it comes from or goes to.
#pragma once

#include "game/ui/UITransition.h"

#include "engine/Math.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {
class RectTransform;
}

namespace brellow {

/// The screen edge a slide comes in from (show) or goes out to (hide).
enum class Edge : std::int32_t { Left, Right, Up, Down };
enum class Slide : std::uint8_t { None, Horizontal, Vertical };
/// WithProgress: scale = progress (show) or 1 - progress (hide); Compound:
/// the scale reached so far times 1 - progress (faster than linear, 0 only at the end).
enum class Zoom : std::uint8_t { None, WithProgress, Compound };

/// One designer transition: its name in transitions.json and what it does.
struct TransitionShape {
    std::string_view type;
    bool hides;
    Slide slide;
    Zoom zoom;
};

/// The eight, shows first, in the order the data reader names them.
[[nodiscard]] std::span<const TransitionShape> TransitionShapes();
/// The shape named `type`; null when no transition has that name.
[[nodiscard]] const TransitionShape* FindTransitionShape(std::string_view type);

/// to * val + (1 - val) * from: exactly the form the running steps compute.
[[nodiscard]] inline float ULerp(float from, float to, float val) { return to * val + (1 - val) * from; }

/// A show (Base = UIShowAnimation) or hide (UIHideAnimation) of the screen's
/// content in `shape`, sliding off `edge` when it slides.
template <typename Base>
class ContentTransition final : public Base {
public:
    ContentTransition(const TransitionShape& shape, Edge edge) : shape_(shape), edge_(edge) {}

    [[nodiscard]] const TransitionShape& shape() const { return shape_; }
    [[nodiscard]] Edge edge() const { return edge_; }

    void OnAnimationStart(BaseUI* baseUI) override;
    void OnAnimationRunning(BaseUI* baseUI, float perc) override;
    void OnAnimationEnd(BaseUI* baseUI) override;

private:
    TransitionShape shape_;
    Edge edge_;
    engine::RectTransform* rect = nullptr;
    int targetPoint = 0;                   // the slide's far end, canvas pixels along its axis
    engine::Vec3 currentScale{1, 1, 1};  // Compound: the scale reached so far
};

using ShowTransition = ContentTransition<UIShowAnimation>;
using HideTransition = ContentTransition<UIHideAnimation>;

}  // namespace brellow
