// What the local rewarded-video service shows: a full-screen countdown and,
// once allowed, a skip button, above every canvas of the game. It reads the
// raw pointer, since the game locks its own buttons while a video plays, and
// takes every press and back-button press while it shows: none reaches the game.
// A component of the scene: its early update runs the stand-in's clock, then
// takes the frame's press, before the game's frame sees the input.
#pragma once

#include "platform/services/LocalRewardedVideoService.h"

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <string_view>

namespace platform {

class VideoOverlay final : public engine::Component {
public:
    /// Name of its root object; its elements' paths start with it ("VideoOverlay/Skip").
    static constexpr std::string_view kName = "VideoOverlay";

    /// Adds the (hidden) view to `scene`, over every canvas of the game; `video` must outlive the scene.
    static VideoOverlay& AddTo(engine::Scene& scene, LocalRewardedVideoService& video);

    VideoOverlay(LocalRewardedVideoService& video, engine::Canvas& canvas) : video_(video), canvas_(&canvas) {}

    /// Drawn in the last frame.
    [[nodiscard]] bool showing() const { return canvas_->enabled(); }

protected:
    /// Builds the view's elements under its canvas.
    void Awake() override;
    /// Each frame, first: the stand-in's clock, then the frame's press (a
    /// press on Skip, as drawn, skips), then the video's state. Allocates nothing.
    void EarlyUpdate(double frameSeconds) override;

private:
    LocalRewardedVideoService& video_;
    engine::Canvas* canvas_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Image* ring_ = nullptr;
    engine::GameObject* skip_ = nullptr;
    int measuredVideo_ = 0;  // the video the ring is measured for (videos shown so far)
    float length_ = 0.0f;    // its seconds left when first drawn
    char text_[16] = {};
};

}  // namespace platform
