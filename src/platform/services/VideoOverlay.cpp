/*
 * Draws the countdown of a rewarded video and passes presses on to the service that plays it.
 * Awake builds the elements once and keeps pointers to the three that change later. EarlyUpdate
 * advances the service, hands it a press, then copies its state to the screen; the state is read
 * last, so whatever a skip changes is drawn in the same frame.
 */
#include "platform/services/VideoOverlay.h"

#include "platform/services/OverlayKit.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {
constexpr engine::Color kShade{0.02f, 0.02f, 0.06f, 0.96f};
constexpr engine::Color kScreen{0.08f, 0.1f, 0.2f, 1};
constexpr engine::Color kRingTrack{1, 1, 1, 0.1f};
constexpr engine::Color kAccent{1.0f, 0.6f, 0.1f, 1};
constexpr engine::Color kSoft{0.72f, 0.76f, 0.92f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

constexpr engine::Vec2 kPicture{0, 160};
constexpr engine::Vec2 kRingSize{420, 420};
}  // namespace

VideoOverlay& VideoOverlay::AddTo(engine::Scene& scene, LocalRewardedVideoService& video) {
    engine::Canvas& canvas = overlay::MakeCanvas(scene, std::string(kName), kShade);
    return canvas.gameObject().AddComponent<VideoOverlay>(video, canvas);
}

void VideoOverlay::Awake() {
    engine::Scene& scene = this->scene();
    engine::GameObject& root = gameObject();
    overlay::Label(overlay::Element(scene, root, "Title", {0, 620}, {960, 110}), "Rewarded video", 72, kWhite);
    overlay::Panel(overlay::Element(scene, root, "Picture", kPicture, {960, 640}), kScreen, 44);
    auto& track = overlay::Panel(overlay::Element(scene, root, "Track", kPicture, kRingSize), kRingTrack, 0);
    track.sprite = "ring";
    // Shares the track's place and size, so the dim track marks the part the fill no longer
    // covers.
    ring_ = &overlay::Panel(overlay::Element(scene, root, "Ring", kPicture, kRingSize), kAccent, 0);
    ring_->sprite = "ring";
    ring_->fillMethod = engine::FillMethod::Radial360;
    ring_->transform().SetLocalEulerAngles({0, 0, 180});  // the fill runs from the top, as a clock's hand
    countdown_ = &overlay::Label(overlay::Element(scene, root, "Countdown", kPicture, {400, 260}), "", 180, kWhite);
    overlay::Label(overlay::Element(scene, root, "Caption", {0, -280}, {960, 90}), "Watch to the end for your reward", 44,
                   kSoft);
    skip_ = &overlay::Button(scene, root, "Skip", {0, -620}, {440, 150}, "Skip", kAccent);
}

void VideoOverlay::EarlyUpdate(double frameSeconds) {
    video_.Update(frameSeconds);
    engine::Input& input = scene().input();
    if (canvas_->enabled()) {
        // The press answers what the player saw: the last frame drawn.
        engine::Vec2 point;
        // TakePress has to come first: it fills the point and takes the press even when it lands
        // outside the button.
        const bool onSkip = overlay::TakePress(input, point) && overlay::Covers(*skip_, point);
        (void)overlay::TakeBack(input);  // the back button does nothing during a video
        if (onSkip) video_.Skip();
    }
    const LocalRewardedVideoService::Overlay& state = video_.overlay();
    canvas_->SetEnabled(state.showing);
    if (!state.showing) return;
    // The count of videos shown tells one video from the next, so the full length is taken once
    // for each.
    if (video_.videosShown() != measuredVideo_) {
        measuredVideo_ = video_.videosShown();
        length_ = state.remainingSeconds;
    }
    // Rounded up: 4.2 seconds left reads 5, and 0 appears only when no time remains.
    std::snprintf(text_, sizeof text_, "%d", static_cast<int>(std::ceil(state.remainingSeconds)));
    countdown_->SetText(text_);
    // With a length of 15 and 6 seconds left the ring is 0.4 full; a zero length gives an empty
    // ring instead of a division by zero.
    ring_->fillAmount = length_ > 0 ? state.remainingSeconds / length_ : 0.0f;
    skip_->SetActive(state.skipAvailable);
}

}  // namespace platform
