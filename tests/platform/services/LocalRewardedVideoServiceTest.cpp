#include "platform/services/LocalRewardedVideoService.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using engine::ShowResult;
using platform::LocalRewardedVideoService;

constexpr double kFrame = 1.0 / 60.0;

class LocalRewardedVideoServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ads.Initialize("game", true); }

    void Show() {
        ads.Show("rewardedVideo", [this](ShowResult r) { results.push_back(r); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ads.Update(kFrame);
    }

    LocalRewardedVideoService ads;
    std::vector<ShowResult> results;
};

TEST_F(LocalRewardedVideoServiceTest, EachOutcomeArrivesInTheFrameAfterTheShow) {
    // The same service runs the three outcomes in turn, so each pass also shows that the previous
    // video left it ready again.
    for (const ShowResult outcome : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        results.clear();
        ads.SetOutcome(outcome);
        Show();
        EXPECT_TRUE(results.empty()) << "never inside the call";
        EXPECT_FALSE(ads.IsReady("rewardedVideo")) << "one video at a time";
        Frames(1);
        EXPECT_EQ(results, std::vector<ShowResult>{outcome});
        EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    }
}

TEST_F(LocalRewardedVideoServiceTest, AVideoLastsItsDurationInGameTime) {
    ads.SetDuration(1.0);
    Show();
    EXPECT_TRUE(ads.overlay().showing);
    EXPECT_FLOAT_EQ(ads.overlay().remainingSeconds, 1.0f);
    Frames(59);  // 59/60 s: still counting down
    EXPECT_TRUE(results.empty());
    // The remainder comes from 59 repeated subtractions, so it is compared with a tolerance rather
    // than exactly.
    EXPECT_NEAR(ads.overlay().remainingSeconds, 1.0 / 60.0, 1e-5);
    Frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(ads.overlay().showing);
}

TEST_F(LocalRewardedVideoServiceTest, TheSkipButtonAppearsAfterItsDelayAndEndsTheVideoAsSkipped) {
    ads.SetDuration(30.0);
    ads.SetSkipDelay(5.0);
    Show();
    // 299 frames are about 4.98 s, just short of the 5 s delay; one more frame reaches it. Until
    // then Skip() refuses and returns false.
    Frames(299);
    EXPECT_FALSE(ads.overlay().skipAvailable);
    EXPECT_FALSE(ads.Skip());
    Frames(1);
    EXPECT_TRUE(ads.overlay().skipAvailable);
    EXPECT_TRUE(ads.Skip());
    // A skip delivers its result at once, with no further frame needed.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    // 2000 frames are about 33 s, more than the 25 s that were left, so a countdown still running
    // would have added a second result.
    Frames(2000);
    EXPECT_EQ(results.size(), 1u) << "exactly one outcome per video";
}

TEST_F(LocalRewardedVideoServiceTest, WithNoVideoReadyAShowFailsInTheNextFrame) {
    ads.SetReady(false);
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    Show();
    EXPECT_FALSE(ads.overlay().showing);
    Frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_EQ(ads.videosShown(), 0);
}

TEST_F(LocalRewardedVideoServiceTest, NotReadyBeforeInitialisation) {
    LocalRewardedVideoService fresh;
    EXPECT_FALSE(fresh.IsReady("rewardedVideo"));
}

TEST_F(LocalRewardedVideoServiceTest, ACallbackMayShowTheNextVideo) {
    // The callback starts another video from inside Update, so the service must be done with the
    // first one before it calls back. The nested Show() only records its result, which ends the
    // chain at two.
    ads.Show("rewardedVideo", [this](ShowResult r) {
        results.push_back(r);
        Show();
    });
    Frames(2);
    EXPECT_EQ(results.size(), 2u);
}

}  // namespace
