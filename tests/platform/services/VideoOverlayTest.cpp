/*
 * Runs a rewarded video's overlay over a game frame by frame and checks its countdown, its skip
 * button, its hold on the input and its allocations. Each rig starts its video while being built,
 * and the video's callback collects the results. A frame's input is set before the scene runs, so
 * a press is answered by the picture the previous frame left. That is why the tests count frames
 * exactly around each change.
 */
#include "platform/services/VideoOverlay.h"

#include "platform/support/OverlayRig.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::ShowResult;
using overlay_testing::kOffButtons;

/// A stand-in video of `length` seconds, its skip after `skipDelay`, shown over a game.
struct VideoRig : overlay_testing::Rig {
    // Must stay declared before the overlay, whose initialiser takes it; the scene is in the base
    // and so already exists.
    platform::LocalRewardedVideoService video;
    platform::VideoOverlay& overlay = platform::VideoOverlay::AddTo(scene, video);
    std::vector<ShowResult> results;

    VideoRig(double length, double skipDelay) {
        video.Initialize("game", true);
        video.SetDuration(length);
        video.SetSkipDelay(skipDelay);
        // The callback keeps this rig's address, so a rig must stay where it was built.
        video.Show("rewardedVideo", [this](ShowResult result) { results.push_back(result); });
    }
};

TEST(VideoOverlay, CountsDownTheWholeSecondsLeftUntilTheVideoEnds) {
    struct Case {
        int frames;  // of 0.25 s
        const char* countdown;
    };
    // Seconds left are rounded up: 3 frames leave 2.25 s and show 3, 4 frames leave exactly 2 s
    // and show 2, 11 leave 0.25 s and show 1. The skip delay of 10 s is longer than the video, so
    // no skip appears.
    const Case cases[] = {{1, "3"}, {3, "3"}, {4, "2"}, {5, "2"}, {8, "1"}, {11, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        VideoRig rig(3.0, 10.0);
        rig.Frames(c.frames);
        EXPECT_TRUE(rig.overlay.showing());
        EXPECT_EQ(rig.TextOf("VideoOverlay/Countdown"), c.countdown);
        EXPECT_FALSE(rig.Shown("VideoOverlay/Skip"));
    }
    VideoRig rig(3.0, 10.0);
    rig.Frames(12);
    EXPECT_FALSE(rig.overlay.showing()) << "gone when the video ends";
    EXPECT_EQ(rig.results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST(VideoOverlay, SkipShowsFromItsDelayAndOnlyAPressOnTheSkipDrawnSkips) {
    // The skip is due at 2 s: drawn from the 8th frame of 0.25 s on, so a
    // press in the 8th frame answers a picture without it.
    struct Case {
        const char* name;
        int pressFrame;
        bool onSkip;
        bool skipped;
    };
    const Case cases[] = {
        {"before it is drawn", 8, true, false},
        {"once drawn", 9, true, true},
        {"beside it", 9, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoRig rig(5.0, 2.0);
        rig.Frames(7);
        EXPECT_FALSE(rig.Shown("VideoOverlay/Skip"));
        // The position can be read while the skip is still hidden, which lets the first case press
        // where it will appear.
        const engine::Vec2 skip = rig.CentreOf("VideoOverlay/Skip");
        // The press itself is one more frame: none run here for a press in the 8th, one for a
        // press in the 9th.
        rig.Frames(c.pressFrame - 8);
        if (c.pressFrame > 8) {
            EXPECT_TRUE(rig.Shown("VideoOverlay/Skip"));
        }
        rig.Frame(c.onSkip ? skip : kOffButtons);
        EXPECT_EQ(rig.results, c.skipped ? std::vector<ShowResult>{ShowResult::Skipped} : std::vector<ShowResult>{});
        EXPECT_EQ(rig.overlay.showing(), !c.skipped);
        EXPECT_EQ(rig.game.presses, 0) << "the game never sees a press on the video";
    }
}

TEST(VideoOverlay, TheGameSeesPressesAndTheBackButtonOnlyWhileNoVideoIsDrawn) {
    VideoRig rig(2.0, 0.0);
    rig.Frame(kOffButtons, true);
    EXPECT_EQ(rig.game.presses, 1) << "the first frame answers a picture without the video";
    EXPECT_EQ(rig.game.backPresses, 1);
    rig.Frame(kOffButtons, true);
    EXPECT_EQ(rig.game.presses, 1);
    EXPECT_EQ(rig.game.backPresses, 1) << "the back button does nothing during a video";
    EXPECT_TRUE(rig.results.empty());

    // Held across both frames, unlike a press through Frame(), which is released after one. The
    // count of 1 expected below comes from the very first frame.
    rig.scene.input().KeyPressed(engine::Key::Escape);
    rig.Frames(2);
    EXPECT_EQ(rig.game.backHeldFrames, 1) << "a back button held during the video is the video's";
    rig.scene.input().KeyReleased(engine::Key::Escape);

    // Two frames, two with the key held and these four make 8 of 0.25 s, the video's full 2 s.
    rig.Frames(4);
    ASSERT_FALSE(rig.overlay.showing());
    rig.Frame(kOffButtons);
    EXPECT_EQ(rig.game.presses, 2) << "after the video, presses are the game's again";
}

TEST(VideoOverlay, ItsFramesAllocateNothing) {
    VideoRig rig(3.0, 1.0);
    // The first showing and the press both come before the counter, so their own allocations are
    // not counted. The eight counted frames run from 0.25 s to 2.25 s, past the skip at 1 s and
    // the new digits at 1 s and 2 s, but short of the end at 3 s.
    rig.Frame();
    rig.scene.input().PointerPressed(kOffButtons);
    testing_support::AllocationCounter counter;
    // Through the countdown's changes of digit and the skip's appearance.
    for (int i = 0; i < 8; ++i) rig.scene.RunFrame(overlay_testing::kStep);
    EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
