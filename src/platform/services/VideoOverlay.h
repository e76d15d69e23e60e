// What the local rewarded-video service shows: a full-screen countdown and,
// once allowed, a skip button, above every canvas of the game. It reads the
// raw pointer, since the game locks its own buttons while a video plays, and
// takes every press and back-button press while it shows: none reaches the game.
#pragma once

#include "platform/services/LocalRewardedVideoService.h"

#include "engine/Scene.h"
#include "engine/Ui.h"

#include <string_view>

namespace platform {

class VideoOverlay {
public:
    /// Name of its root object; its elements' paths start with it ("VideoOverlay/Skip").
    static constexpr std::string_view kName = "VideoOverlay";

    /// Adds the (hidden) view to `scene`; both must outlive the overlay.
    VideoOverlay(engine::Scene& scene, LocalRewardedVideoService& video);

    /// Each frame, after the service's Update and before the scene's frame:
    /// takes the frame's press (a press on Skip, as drawn, skips) and shows
    /// the video's state. Allocates nothing.
    void Update();

    /// Drawn in the last frame.
    [[nodiscard]] bool showing() const { return canvas_->enabled(); }

private:
    engine::Scene& scene_;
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
