/*
 * Checks that a trigger plays the clip of the same name on its object, and that an unknown name is
 * recorded but moves nothing. A Rig supplies a scene that reports to a Recorder and has already
 * run one frame; the tests then fire triggers, step the scene and read the transform back.
 */
#include "engine/Engine.h"

#include "SceneSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::AnimationClip;
using engine::AnimationSet;
using engine::Animator;
using engine::GameObject;
using engine::Scene;
using engine::TweenProperty;
using engine::Vec3;
using engine_test::RunFrames;

class Recorder : public engine::EventRecorder {
public:
    std::vector<std::string> lines;
    void Record(std::string_view kind, std::string_view name) override {
        lines.push_back(std::string(kind) + " " + std::string(name));
    }
    // The number is dropped, so both overloads leave the same kind of line.
    void Record(std::string_view kind, std::string_view name, double) override { Record(kind, name); }
};

AnimationSet Clips() {
    AnimationSet set;
    // Grows to twice its size, then settles at one and a half.
    set.clips.push_back(AnimationClip{
        "Pop", 1.0f, {{TweenProperty::Scale, {{0, {1, 1, 1}}, {0.5f, {2, 2, 2}}, {1.0f, {1.5f, 1.5f, 1.5f}}}}}});
    set.clips.push_back(AnimationClip{"Slide", 0.5f, {{TweenProperty::Position, {{0, {0, 0, 0}}, {0.5f, {10, 0, 0}}}}}});
    return set;
}

// Members are built in the order written, and that order matters: the scene takes the recorder's
// address and the animator takes that of the clips.
struct Rig {
    Recorder recorder;
    Scene scene{engine::Services{.recorder = &recorder}};
    AnimationSet clips = Clips();
    GameObject& object = scene.CreateObject("Gauge");
    Animator& animator = object.AddComponent<Animator>(&clips);

    Rig() {
        // A place away from the origin tells an offset added to the rest pose from an absolute
        // position.
        object.transform().localPosition = {1, 2, 3};
        scene.RunFrame(engine_test::kFrame60);
    }
    float scale() const { return object.transform().localScale.x; }
};

TEST(Animator, AnUnknownTriggerIsRecordedAndChangesNothing) {
    Rig rig;
    rig.animator.SetTrigger("Nope");
    RunFrames(rig.scene, 10);
    EXPECT_EQ(rig.animator.lastTrigger(), "Nope");
    EXPECT_EQ(rig.animator.triggerCount(), 1);
    EXPECT_FALSE(rig.animator.IsPlaying());
    EXPECT_EQ(rig.object.transform().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(rig.object.transform().localPosition, (Vec3{1, 2, 3}));
    EXPECT_EQ(rig.recorder.lines, (std::vector<std::string>{"trigger Gauge.Nope"}));
}

TEST(Animator, AKnownTriggerPlaysItsTweenAndEndsAtTheLastKey) {
    struct Case {
        int frames;  // at 60 fps after the trigger
        float scale;
        bool playing;
    };
    // The keys are joined by straight lines: 15 frames are 0.25 s, halfway from 1 to 2, so 1.5; 45
    // frames are 0.75 s, halfway from 2 back to 1.5, so 1.75. The end is read at 61 frames, clear
    // of rounding at exactly 1 s.
    const Case cases[] = {{0, 1.0f, true}, {15, 1.5f, true}, {30, 2.0f, true}, {45, 1.75f, true},
                          {61, 1.5f, false}, {120, 1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Rig rig;
        rig.animator.SetTrigger("Pop");
        RunFrames(rig.scene, c.frames);
        EXPECT_NEAR(rig.scale(), c.scale, 1e-4f);
        EXPECT_EQ(rig.animator.IsPlaying(), c.playing);
        EXPECT_EQ(rig.animator.lastTrigger(), "Pop");
    }
}

TEST(Animator, ARetriggerMidTweenStartsAgainFromTheRestPose) {
    Rig rig;
    rig.animator.SetTrigger("Slide");
    RunFrames(rig.scene, 15);
    // 0.25 s is half of the clip: rest 1 plus half of 10 gives 6.
    ASSERT_NEAR(rig.object.transform().localPosition.x, 6, 1e-4f);
    rig.animator.SetTrigger("Slide");
    // No frame has run since the trigger, so the rest pose returns at once. Were 6 taken as the
    // new rest, the clip would end at 16, not 11.
    EXPECT_NEAR(rig.object.transform().localPosition.x, 1, 1e-4f);
    RunFrames(rig.scene, 40);
    EXPECT_NEAR(rig.object.transform().localPosition.x, 11, 1e-4f);
    EXPECT_EQ(rig.animator.triggerCount(), 2);
}

TEST(Animator, APositionTweenOnAUiElementMovesItsAnchoredPosition) {
    Rig rig;
    auto& rect = rig.object.AddComponent<engine::RectTransform>();
    // Set after the animator's first frame, so the rest value has to be taken later than that.
    rect.anchoredPosition = {100, 200};
    rig.animator.SetTrigger("Slide");
    RunFrames(rig.scene, 40);
    EXPECT_NEAR(rect.anchoredPosition.x, 110, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y, 200, 1e-3f);
    EXPECT_EQ(rig.object.transform().localPosition, (Vec3{1, 2, 3}));
}

}  // namespace
