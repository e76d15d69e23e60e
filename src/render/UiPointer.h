// The game's buttons and toggles under the primary pointer: a press on a
// button presses it, a release over the same button clicks it, a release
// over the pressed toggle flips it. Hit testing is the layout's, so a press
// lands where the element is drawn. Every front end's pointer goes through
// here, from the frame's input, in GameHost::RunFrame.
#pragma once

#include "render/UiLayout.h"

#include "engine/Input.h"
#include "engine/Scene.h"

namespace render {

class UiPointer {
public:
    /// `scene` must outlive this.
    explicit UiPointer(engine::Scene& scene) : scene_(scene) {}

    void Press(engine::Vec2 canvasPoint);
    void Release(engine::Vec2 canvasPoint);
    /// The frame's pointer edges, read ahead of the frame (GameHost::RunFrame);
    /// a tap quicker than a frame brings both edges at once: press, then release.
    void Follow(const engine::Input& input);

private:
    /// Whether the pressed button or toggle is still in the scene, so its pointer is safe to use.
    [[nodiscard]] bool PressedStillExists() const;

    engine::Scene& scene_;
    UiLayout layout_;
    engine::Button* pressedButton_ = nullptr;
    engine::Toggle* pressedToggle_ = nullptr;
};

}  // namespace render
