// What the local rewarded-video service shows in the window: a full-screen
// countdown and, once allowed, a skip button. It sits above every game
// canvas and reads the raw pointer, since the game locks its own buttons
// while a video plays.
#pragma once

#include "platform/services/LocalRewardedVideoService.h"

#include "engine/Scene.h"
#include "engine/Ui.h"

namespace desktop {

class VideoOverlay {
public:
    VideoOverlay(engine::Scene& scene, platform::LocalRewardedVideoService& video);

    /// Before each frame: follow the video, and skip it on a press over the button.
    void Update();

private:
    engine::Scene& scene_;
    platform::LocalRewardedVideoService& video_;
    engine::Canvas* canvas_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::GameObject* skip_ = nullptr;
    char text_[32] = {};
};

}  // namespace desktop
