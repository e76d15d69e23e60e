// The game's buttons and toggles under the primary pointer: a press on a
// button presses it, a release over the same button clicks it, a release
// over the pressed toggle flips it. Hit testing is the layout's, so a press
// lands where the element is drawn. Every back end's pointer goes through
// here: the window's events directly, the browser's from the frame's input.
#pragma once

#include "render/UiLayout.h"

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace render {

class UiPointer {
public:
    /// `scene` must outlive this.
    explicit UiPointer(engine::Scene& scene) : scene_(scene) {}

    void Press(engine::Vec2 canvasPoint);
    void Release(engine::Vec2 canvasPoint);
    /// The frame's pointer edges, read after the views over the game have
    /// taken the presses that were theirs; a tap quicker than a frame
    /// brings both edges at once: press, then release.
    void Follow(const engine::Input& input);

private:
    /// Whether the pressed button or toggle is still in the scene, so its pointer is safe to use.
    [[nodiscard]] bool PressedStillExists() const;

    engine::Scene& scene_;
    UiLayout layout_;
    engine::Button* pressedButton_ = nullptr;
    engine::Toggle* pressedToggle_ = nullptr;
};

/// The pointer of a back end that feeds the frame's input (the browser's):
/// a component whose early update follows it. Add it after the views over
/// the game, so the presses they take never reach a game button.
class FollowedPointer final : public engine::Component {
public:
    explicit FollowedPointer(engine::Scene& scene) : pointer_(scene) {}

protected:
    void EarlyUpdate(double /*frameSeconds*/) override { pointer_.Follow(scene().input()); }

private:
    UiPointer pointer_;
};

}  // namespace render
