// Named animation triggers playing short designer-defined tweens.
//
// SetTrigger(name) records the trigger and, when the animator's clip set has
// a clip of that name, plays it from its start: each track moves one
// property of the object (position offset, scale factor, z rotation, colour
// of its Image or Text) through keyed values. Unknown triggers are recorded
// and do nothing else.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TweenProperty { Position, Scale, RotationZ, Color, Alpha };

struct TweenKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

struct TweenTrack {
    TweenProperty property = TweenProperty::Scale;
    std::vector<TweenKey> keys;  ///< sorted by time; values are linearly interpolated
};

struct AnimationClip {
    std::string name;  ///< the trigger that plays it
    float duration = 0;
    std::vector<TweenTrack> tracks;
};

/// The clips an animator can play, shared by every animator of one kind.
struct AnimationSet {
    std::vector<AnimationClip> clips;
    [[nodiscard]] const AnimationClip* Find(std::string_view trigger) const;
};

class Animator : public Component {
public:
    explicit Animator(const AnimationSet* clips = nullptr) : clips_(clips) {}

    void SetTrigger(std::string_view name);
    [[nodiscard]] bool IsPlaying() const { return playing_ != nullptr; }
    [[nodiscard]] const std::string& lastTrigger() const { return lastTrigger_; }
    [[nodiscard]] int triggerCount() const { return triggerCount_; }

protected:
    void Update() override;

private:
    void CaptureRest();
    void Apply(float time);

    const AnimationSet* clips_;
    const AnimationClip* playing_ = nullptr;
    float elapsed_ = 0;
    std::string lastTrigger_;
    int triggerCount_ = 0;

    bool restCaptured_ = false;
    Vec3 restPosition_;
    Vec2 restAnchored_;
    Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
