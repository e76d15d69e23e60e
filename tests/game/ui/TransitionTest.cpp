/*
 * Drives a screen's Show, Hide and Disable frame by frame and checks where the content stands,
 * whether the surface is visible and how often the end events fire. Each test builds a
 * ScreenFixture, hands the screen transitions with a straight 0 to 1 curve and steps it at 60
 * frames a second. With a time of 0.1 s the first step runs inside the call, five more follow with
 * progress 1/6 to 5/6, and the sixth frame makes the end step. The transitions are owned by the
 * test; the screen is given plain pointers.
 */
#include "UiFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace brellow;
using ui_test::Linear;
using ui_test::ScreenFixture;

TEST(BaseUI, WithoutTransitionsShowAndHideOnlySwitchTheSurface) {
    ScreenFixture f;
    f.Build();
    f.ui->Hide();
    EXPECT_FALSE(f.visible());
    f.ui->Show();
    EXPECT_TRUE(f.visible());
    f.Frames(30);
    f.ui->Hide();
    EXPECT_FALSE(f.visible());
    // Neither counter can go below zero, so a sum of 0 proves that no end event fired.
    EXPECT_EQ(f.showEnded + f.hideEnded, 0);
}

TEST(BaseUI, ContentIsTheRootsSecondChild) {
    ScreenFixture f;
    f.Build();
    ASSERT_NE(f.ui->content, nullptr);
    EXPECT_EQ(f.ui->content->name(), "Content");
}

TEST(Transition, ZeroTimeRunsStartAndEndInsideTheCall) {
    ScreenFixture f;
    f.Build();
    auto show = Linear<ShowTransition>("HorizontalCome", 0);
    auto hide = Linear<HideTransition>("ScaleDown", 0);
    f.ui->showAnimation = show.get();
    f.ui->hideAnimation = hide.get();
    // An off-centre start, so the zeros checked below must come from the end step and not from the
    // initial position.
    f.content->anchoredPosition = {300, 40};

    f.ui->Show();
    EXPECT_EQ(f.showEnded, 1);
    EXPECT_EQ(f.x(), 0);
    EXPECT_EQ(f.y(), 0);
    EXPECT_FALSE(show->isAnimationRunning);

    f.ui->Hide();
    EXPECT_EQ(f.hideEnded, 1);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.scale(), 0);
}

// HorizontalCome Left on 1080 px over 0.1 s, linear curve: running steps at
// elapsed 0, d, 2d, ... while elapsed < 0.1 (frames 0..5), end in frame 6.
TEST(Transition, RunningStepsSampleTheCurveOncePerFrameUntilTheTimeIsUp) {
    ScreenFixture f;
    f.Build();
    auto show = Linear<ShowTransition>("HorizontalCome", 0.1f);
    f.ui->showAnimation = show.get();
    // Switched off first, so that the visibility checked below is the work of Show.
    f.ui->Disable();
    f.content->anchoredPosition = {0, 77};

    f.ui->Show();
    EXPECT_TRUE(f.visible());
    EXPECT_FLOAT_EQ(f.x(), -1080) << "first step at curve(0) before Show returns";
    EXPECT_EQ(f.y(), 77) << "y is kept";
    for (int frame = 1; frame <= 5; ++frame) {
        f.Frames(1);
        // Progress is frame / 6, so the distance left shrinks evenly: after frame 3 it is half, x
        // = -540.
        EXPECT_NEAR(f.x(), -1080 * (1 - frame / 6.0), 0.05) << "frame " << frame;
        EXPECT_EQ(f.showEnded, 0) << "frame " << frame;
    }
    f.Frames(1);
    EXPECT_EQ(f.showEnded, 1);
    EXPECT_EQ(f.x(), 0);
    EXPECT_EQ(f.y(), 0) << "the end step centres the content";
    // Frames well past the end, to show that the event does not fire again.
    f.Frames(10);
    EXPECT_EQ(f.showEnded, 1);
}

struct SlideCase {
    const char* type;
    Edge edge;
    bool horizontal;
    float firstValue;  // coordinate after the first running step (linear curve, p = 0)
    float nearEnd;     // coordinate in the last running step (p = 5/6)
    engine::Vec2 canvas{1080, 1920};
};

// With a linear curve a show has 1 - p of the way left and a hide has covered p of it. At p = 5/6
// that is 1080 / 6 = 180 for a show from the right and -1080 * 5/6 = -900 for a hide to the left.
// The fractional canvas counts as 2402 high: 2402 * 5/6 = 2001.67, while 2401.2 would give 2001,
// outside the 0.5 tolerance.
TEST(Transition, SlidesStartAndLeaveOnTheNamedSideAWholeCanvasAway) {
    const std::vector<SlideCase> cases = {
        {"HorizontalCome", Edge::Right, true, 1080, 180},
        {"VerticalCome", Edge::Up, false, 1920, 320},
        {"VerticalCome", Edge::Down, false, -1920, -320},
        {"HorizontalGo", Edge::Left, true, 0, -900},
        {"VerticalGo", Edge::Up, false, 0, 1600},
        {"VerticalGo", Edge::Down, false, 0, -1600},
        // Wider (a tablet, landscape) and taller (a long phone) canvases than the reference.
        {"HorizontalCome", Edge::Left, true, -2560, -426.67f, {2560, 1920}},
        {"HorizontalGo", Edge::Right, true, 0, 2133.33f, {2560, 1920}},
        {"VerticalCome", Edge::Up, false, 2400, 400, {1080, 2400}},
        {"VerticalGo", Edge::Down, false, 0, -2001.67f, {1080, 2401.2f}},  // a whole pixel past a fraction
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(static_cast<int>(c.edge));
        ScreenFixture f;
        f.scene.SetCanvasSize(c.canvas);
        f.Build();
        // The shape decides which class is built; the other pointer stays null, so the screen has
        // a transition for one direction only.
        const bool hides = FindTransitionShape(c.type)->hides;
        std::unique_ptr<ShowTransition> show = hides ? nullptr : Linear<ShowTransition>(c.type, 0.1f, c.edge);
        std::unique_ptr<HideTransition> hide = hides ? Linear<HideTransition>(c.type, 0.1f, c.edge) : nullptr;
        f.ui->showAnimation = show.get();
        f.ui->hideAnimation = hide.get();
        // Two different values, so the check on the untouched axis would notice a reset or a
        // mix-up of x and y.
        f.content->anchoredPosition = {11, 22};
        if (show) f.ui->Show(); else f.ui->Hide();
        EXPECT_FLOAT_EQ(c.horizontal ? f.x() : f.y(), c.firstValue);
        EXPECT_FLOAT_EQ(c.horizontal ? f.y() : f.x(), c.horizontal ? 22 : 11) << "other axis kept";
        f.Frames(5);
        EXPECT_NEAR(c.horizontal ? f.x() : f.y(), c.nearEnd, 0.5);
        f.Frames(1);
        EXPECT_EQ(f.x(), 0);
        EXPECT_EQ(f.y(), 0);
        EXPECT_EQ(f.visible(), show != nullptr);
    }
}

// The show scales by p and the hide by 1 - p, so both are at 0.5 after three frames, where the
// hide has also moved half of 1080 to the left. The end steps set the exact values: scale 1 after
// the show, scale 0 with x back at 0 after the hide.
TEST(Transition, ZoomVariantsScaleWithProgressAndSnapAtTheEnd) {
    ScreenFixture f;
    f.Build();
    auto show = Linear<ShowTransition>("HorizontalComeAndZoom", 0.1f);
    auto hide = Linear<HideTransition>("HorizontalGoAndZoom", 0.1f);
    f.ui->showAnimation = show.get();
    f.ui->hideAnimation = hide.get();
    f.ui->Show();
    EXPECT_EQ(f.scale(), 0);
    f.Frames(3);
    EXPECT_NEAR(f.scale(), 0.5f, 1e-4);
    f.Frames(3);
    EXPECT_EQ(f.scale(), 1);
    f.ui->Hide();
    EXPECT_EQ(f.scale(), 1);
    f.Frames(3);
    EXPECT_NEAR(f.scale(), 0.5f, 1e-4);
    EXPECT_NEAR(f.x(), -540, 0.5);
    f.Frames(3);
    EXPECT_EQ(f.scale(), 0);
    EXPECT_EQ(f.x(), 0);
}

TEST(Transition, CurveAboveOneOvershootsUntilTheEndSnaps) {
    ScreenFixture f;
    f.Build();
    auto show = Linear<ShowTransition>("ScaleUp", 0.1f);
    // A flat curve at 1.2: the scale follows the curve's value without a clamp to 1, and the 1
    // checked at the end can't come from the curve.
    show->animationCurve = engine::Curve({{0, 1.2f, 0, 0}, {1, 1.2f, 0, 0}});
    f.ui->showAnimation = show.get();
    f.ui->Show();
    EXPECT_FLOAT_EQ(f.scale(), 1.2f);
    f.Frames(6);
    EXPECT_EQ(f.scale(), 1);
}

TEST(Transition, ScaleDownMultipliesTheScaleReachedSoFar) {
    ScreenFixture f;
    f.Build();
    auto hide = Linear<HideTransition>("ScaleDown", 0.1f);
    f.ui->hideAnimation = hide.get();
    f.ui->Hide();
    f.Frames(1);  // p = 1/6
    f.Frames(1);  // p = 2/6
    // Each step multiplies the current scale, so two frames give 5/6 * 4/6 = 0.556, not the 0.667
    // that 1 - p alone would give.
    const float expected = (1 - 1 / 6.0f) * (1 - 2 / 6.0f);
    EXPECT_NEAR(f.scale(), expected, 1e-4);
    f.ui->Hide();  // again, mid-run: starts from the scale reached, p = 0 keeps it
    EXPECT_NEAR(f.scale(), expected, 1e-4);
    f.Frames(1);
    EXPECT_NEAR(f.scale(), expected * (1 - 1 / 6.0f), 1e-4);
    // The second run's sixth frame. A 0 factor at the end step wipes out whatever scale was
    // reached, and only this run fires the event.
    f.Frames(5);
    EXPECT_EQ(f.scale(), 0);
    EXPECT_EQ(f.hideEnded, 1) << "the interrupted run fired nothing";
}

TEST(Transition, SecondHideDuringHorizontalGoJumpsBackToTheCentre) {
    ScreenFixture f;
    f.Build();
    auto hide = Linear<HideTransition>("HorizontalGo", 0.1f);
    f.ui->hideAnimation = hide.get();
    f.ui->Hide();
    f.Frames(3);
    EXPECT_LT(f.x(), -400);
    // After three frames x is near -540. The new run starts at p = 0, which for this slide is the
    // centre, unlike ScaleDown, which goes on from the scale it reached.
    f.ui->Hide();
    EXPECT_EQ(f.x(), 0);
}

TEST(BaseUI, ShowDuringARunningHideFinishesTheHideFirst) {
    ScreenFixture f;
    f.Build();
    auto show = Linear<ShowTransition>("HorizontalCome", 0.1f);
    auto hide = Linear<HideTransition>("HorizontalGo", 0.1f);
    f.ui->showAnimation = show.get();
    f.ui->hideAnimation = hide.get();
    f.ui->Hide();
    f.Frames(2);
    // Show runs the hide's end step at once, event included, before its own first step. The counts
    // at the end of the test show that the hide does not end a second time.
    f.ui->Show();
    EXPECT_EQ(f.hideEnded, 1);
    EXPECT_FALSE(hide->isAnimationRunning);
    EXPECT_TRUE(f.visible());
    EXPECT_FLOAT_EQ(f.x(), -1080) << "from the hide's end into the show's start in one call";
    f.Frames(6);
    EXPECT_EQ(f.showEnded, 1);
    EXPECT_EQ(f.hideEnded, 1);
}

TEST(BaseUI, ShowTwiceRestartsAndFiresOnce) {
    ScreenFixture f;
    f.Build();
    auto show = Linear<ShowTransition>("ScaleUp", 0.1f);
    f.ui->showAnimation = show.get();
    f.ui->Show();
    f.Frames(4);
    f.ui->Show();
    EXPECT_EQ(f.scale(), 0);
    // Nine frames after the first Show, more than the six a run takes: an uncancelled first run
    // would have fired by now.
    f.Frames(5);
    EXPECT_EQ(f.showEnded, 0);
    f.Frames(1);
    EXPECT_EQ(f.showEnded, 1);
}

TEST(BaseUI, HideOfANeverShownScreenPlaysTheContentOut) {
    ScreenFixture f;
    f.Build();
    auto hide = Linear<HideTransition>("HorizontalGo", 0.1f);
    f.ui->hideAnimation = hide.get();
    f.ui->Disable();
    // The surface is off, yet Hide switches it on for the length of the slide and off again at its
    // end.
    f.ui->Hide();
    EXPECT_TRUE(f.visible());
    f.Frames(6);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.hideEnded, 1);
}

TEST(BaseUI, ShownWithoutShowTransitionDuringAHideEndsHidden) {
    ScreenFixture f;
    f.Build();
    auto hide = Linear<HideTransition>("HorizontalGo", 0.1f);
    f.ui->hideAnimation = hide.get();
    f.ui->Hide();
    f.Frames(2);
    // With no show transition, Show only switches the surface on and leaves the hide running. The
    // hide's end, six frames after it began, switches the surface off again.
    f.ui->Show();
    EXPECT_TRUE(f.visible());
    f.Frames(4);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.hideEnded, 1);
}

TEST(BaseUI, DisableDuringAShowLetsItFinishWithoutSwitchingOn) {
    ScreenFixture f;
    f.Build();
    auto show = Linear<ShowTransition>("HorizontalCome", 0.1f);
    f.ui->showAnimation = show.get();
    f.ui->Show();
    f.Frames(2);
    f.ui->Disable();
    EXPECT_FALSE(f.visible());
    const float before = f.x();
    f.Frames(1);
    EXPECT_GT(f.x(), before) << "the show goes on moving the content";
    // The sixth frame since Show: the event still fires, but the end step leaves the surface off.
    f.Frames(3);
    EXPECT_EQ(f.showEnded, 1);
    EXPECT_FALSE(f.visible());
}

/// A popup that starts a task of its own right after the base hide.
class SelfTimedPopup : public Popup {
public:
    int ticks = 0;
    void Hide() override {
        Popup::Hide();
        StartTask(Count());
    }

private:
    // The loop has no exit of its own, so the count stops only when the task is ended from
    // outside.
    engine::Task Count() {
        for (;;) {
            co_await engine::NextFrame{};
            ++ticks;
        }
    }
};

TEST(BaseUI, ATaskStartedAfterTheBaseHideEndsWithTheTransition) {
    ScreenFixture f;
    auto& popup = f.Build<SelfTimedPopup>();
    auto hide = Linear<HideTransition>("HorizontalGo", 0.1f);
    popup.hideAnimation = hide.get();
    popup.Hide();
    f.Frames(6);
    EXPECT_EQ(f.hideEnded, 1);
    // Taken after the hide's end. Were the task still alive, the five frames that follow would
    // raise the count.
    const int atEnd = popup.ticks;
    f.Frames(5);
    EXPECT_EQ(popup.ticks, atEnd);
}

}  // namespace
