/*
 * Plays keyed tweens on an object when a named trigger fires. SetTrigger looks the clip up, saves
 * the object's rest pose and shows the clip's first moment; Update then advances the time and
 * Apply writes the sampled values until the duration is reached. Position and scale are worked out
 * from the rest pose, while rotation and colour are overwritten. One clip plays at a time, and a
 * new known trigger replaces it at once.
 */
#include "engine/Animator.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <cstdio>

namespace engine {

// The first clip of that name wins. The pointer leads into the vector, so the set must not change
// while an animator is playing from it.
const AnimationClip* AnimationSet::Find(std::string_view trigger) const {
    for (const AnimationClip& clip : clips) {
        if (clip.name == trigger) return &clip;
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    lastTrigger_.assign(name.data(), name.size());
    ++triggerCount_;
    // The subject text is built just when someone records it, and is cut to 159 characters.
    if (scene().services().recorder) {
        char subject[160];
        std::snprintf(subject, sizeof subject, "%s.%.*s", gameObject().name().c_str(), static_cast<int>(name.size()), name.data());
        scene().Record("trigger", subject);
    }
    const AnimationClip* clip = clips_ ? clips_->Find(name) : nullptr;
    // An unknown trigger leaves a clip that is already playing to run on.
    if (!clip) return;
    // Must come before Apply, which adds its offsets to the rest pose.
    CaptureRest();
    playing_ = clip;
    elapsed_ = 0;
    Apply(0);
}

void Animator::Update() {
    if (!playing_) return;
    elapsed_ += Time().deltaTime;
    if (elapsed_ >= playing_->duration) {
        // A frame seldom lands on the exact end, so the final pose is applied at the duration
        // itself. The object stays in that pose; nothing puts it back to rest.
        Apply(playing_->duration);
        playing_ = nullptr;
        return;
    }
    Apply(elapsed_);
}

void Animator::CaptureRest() {
    // The rest pose is taken once, so a trigger fired mid-tween never drifts.
    if (restCaptured_) return;
    restCaptured_ = true;
    restPosition_ = transform().localPosition;
    restScale_ = transform().localScale;
    if (auto* rect = gameObject().GetComponent<RectTransform>()) restAnchored_ = rect->anchoredPosition;
}

namespace {
// Before the first key and after the last one the nearest key's value holds; there is no
// extrapolation.
void Sample(const TweenTrack& track, float time, float out[4]) {
    const auto& keys = track.keys;
    if (keys.empty()) return;
    if (time <= keys.front().time || keys.size() == 1) {
        for (int i = 0; i < 4; ++i) out[i] = keys.front().value[i];
        return;
    }
    for (std::size_t k = 1; k < keys.size(); ++k) {
        if (time <= keys[k].time) {
            const float span = keys[k].time - keys[k - 1].time;
            // Keys of 1 at 0.2 s and 2 at 0.6 s, sampled at 0.3 s, give t = 0.25 and a value of
            // 1.25.
            const float t = span > 0 ? (time - keys[k - 1].time) / span : 1.0f;
            for (int i = 0; i < 4; ++i) out[i] = keys[k - 1].value[i] + (keys[k].value[i] - keys[k - 1].value[i]) * t;
            return;
        }
    }
    for (int i = 0; i < 4; ++i) out[i] = keys.back().value[i];
}
}  // namespace

// Needs playing_ to be set, so Update clears it after the last call.
void Animator::Apply(float time) {
    for (const TweenTrack& track : playing_->tracks) {
        float v[4] = {0, 0, 0, 0};
        Sample(track, time, v);
        switch (track.property) {
            case TweenProperty::Position:
                // An object with a RectTransform is moved by its anchored position, and the
                // track's third value is then ignored.
                if (auto* rect = gameObject().GetComponent<RectTransform>()) {
                    rect->anchoredPosition = restAnchored_ + Vec2{v[0], v[1]};
                } else {
                    transform().localPosition = restPosition_ + Vec3{v[0], v[1], v[2]};
                }
                break;
            case TweenProperty::Scale:
                // A z of 0 counts as 1, so a key that gives x and y alone doesn't flatten the
                // object.
                transform().localScale = Vec3::Scale(restScale_, {v[0], v[1], v[2] == 0 ? 1 : v[2]});
                break;
            case TweenProperty::RotationZ:
                transform().localRotation = Quat::Euler({0, 0, v[0]});
                break;
            case TweenProperty::Color:
            case TweenProperty::Alpha: {
                Color* color = nullptr;
                if (auto* image = gameObject().GetComponent<Image>()) color = &image->color;
                else if (auto* text = gameObject().GetComponent<Text>()) color = &text->color;
                if (!color) break;
                if (track.property == TweenProperty::Color) *color = {v[0], v[1], v[2], v[3]};
                else color->a = v[0];
                break;
            }
        }
    }
}

}  // namespace engine
