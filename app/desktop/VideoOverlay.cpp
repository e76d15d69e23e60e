/*
 * Builds the rewarded video's screen once, hidden, and then mirrors the video service's state into
 * it on each Update. The service owns the countdown and decides when skipping is allowed; nothing
 * is timed here. A press over the button goes back to the service as Skip, and the next Update
 * shows the result.
 */
#include "desktop/VideoOverlay.h"

#include "engine/GameObject.h"

#include <cmath>
#include <cstdio>

namespace desktop {

namespace {
constexpr engine::Vec2 kSkipAt{0, -620};  // from the canvas centre
constexpr engine::Vec2 kSkipSize{360, 140};

engine::GameObject& Element(engine::Scene& scene, engine::GameObject& parent, const char* name, engine::Vec2 at,
                            engine::Vec2 size) {
    engine::GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return object;
}

engine::Text& Label(engine::GameObject& object, const char* text, float size) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = size;
    return label;
}
}  // namespace

// The canvas, countdown and skip pointers refer to objects created in `scene`, so Update may run
// only while those objects exist.
VideoOverlay::VideoOverlay(engine::Scene& scene, platform::LocalRewardedVideoService& video) : scene_(scene), video_(video) {
    engine::GameObject& root = scene.CreateObject("VideoOverlay");
    canvas_ = &root.AddComponent<engine::Canvas>();
    canvas_->sortingOrder = 1000;
    canvas_->SetEnabled(false);
    engine::GameObject& shade = Element(scene, root, "Shade", {0, 0}, {1080, 1920});
    shade.AddComponent<engine::Image>().color = {0.02f, 0.02f, 0.05f, 0.94f};
    Label(Element(scene, root, "Title", {0, 250}, {900, 120}), "Rewarded  video", 72);
    countdown_ = &Label(Element(scene, root, "Countdown", {0, 0}, {600, 300}), "", 200);
    skip_ = &Element(scene, root, "Skip", kSkipAt, kSkipSize);
    auto& face = skip_->AddComponent<engine::Image>();
    face.color = {0.95f, 0.62f, 0.13f, 1};
    face.cornerRadius = 36;
    Label(Element(scene, *skip_, "Label", {0, 0}, kSkipSize), "Skip", 64);
}

void VideoOverlay::Update() {
    const auto& overlay = video_.overlay();
    canvas_->SetEnabled(overlay.showing);
    if (!overlay.showing) return;
    // Rounds up, so 4.2 seconds left reads 5, and 0 appears only once no time is left.
    std::snprintf(text_, sizeof text_, "%d", static_cast<int>(std::ceil(overlay.remainingSeconds)));
    countdown_->SetText(text_);
    skip_->SetActive(overlay.skipAvailable);

    const engine::Input& input = scene_.input();
    // A press counts only in a frame where the button is offered; an earlier one at the same spot
    // does nothing.
    if (!overlay.skipAvailable || !input.GetPointerDown()) return;
    // Moves the origin from the corner to the centre of the 1080x1920 layout, which kSkipAt is
    // measured from: a pointer at (540, 340) becomes (0, -620), the middle of the button.
    const engine::Vec2 p = input.pointerPosition() - engine::Vec2{540, 960};
    // Doubling the distance compares it with the full size instead of half: 180 units sideways
    // gives 360 and still hits, 181 misses.
    if (std::fabs(p.x - kSkipAt.x) * 2 <= kSkipSize.x && std::fabs(p.y - kSkipAt.y) * 2 <= kSkipSize.y) video_.Skip();
}

}  // namespace desktop
