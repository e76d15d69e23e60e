// --watch as a designer uses it: data files edited while the game runs. A
// layout, bus, economy, road or animation edit takes effect at once, a bus
// edit during a run when the run ends, what cannot change live says it waits
// for the next start, and a broken file keeps the old data and shows its
// error until it is fixed.
#include "debug/WatchedGame.h"

#include "debug/DataWatch.h"

#include "game/driving/DrivingAssets.h"
#include "game/driving/RoadConfig.h"
#include "game/economy/DailyReward.h"
#include "game/economy/ShopManager.h"
#include "game/flow/GameStateManager.h"
#include "game/world/ObstacleGeneration.h"
#include "game/flow/ViewController.h"
#include "game/presentation/SoundManager.h"
#include "game/scene/Game.h"
#include "game/scene/GameParts.h"

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/MeshRenderer.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;
using watch_testing::WatchedGame;

// The element is looked up once and read again after the edit, so the test passes only if the live
// button is moved in place.
TEST_F(WatchedGame, AMovedButtonMovesAtOnceAndTheNoticeSaysSo) {
    EXPECT_FALSE(NoticeShown()) << "nothing to say before an edit";
    auto* rect = game().FindElement("MainMenu/Play")->GetComponent<engine::RectTransform>();
    // Kept only for the failure message below.
    const engine::Vec2 before = rect->anchoredPosition;
    Edit("ui.json", [](json& ui) { ui["layout"]["MainMenu/Play"]["position"] = {120, -300}; });
    EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{120, -300})) << "was at " << before.x << ", " << before.y;
    EXPECT_TRUE(NoticeShown());
    EXPECT_NE(Notice().find("now: ui.json"), std::string::npos) << Notice();
    // Seven seconds at 60 frames a second, long enough for a success notice to run out; compare
    // the error notice in the broken-file test, which must outlast ten.
    Frames(60 * 7);
    EXPECT_FALSE(NoticeShown()) << "a notice goes after a few seconds";
}

TEST_F(WatchedGame, ASoundEditChangesTheChannelsAtOnce) {
    brellow::SoundManager& sound = *game().parts().soundManager;
    ASSERT_NE(sound.MusicSource, nullptr);
    // 0.125 is a power of two, so it survives the way through JSON and float without rounding.
    Edit("sounds.json", [](json& sounds) { sounds["channels"]["music"]["volume"] = 0.125; });
    EXPECT_NE(Notice().find("now: sounds.json"), std::string::npos) << Notice();
    EXPECT_FLOAT_EQ(sound.MusicSource->volume(), 0.125f);
}

// Goes through two broken files at once: the first error keeps the old figures, mending one file
// is not enough while the other is broken, and mending the second lets the waiting bus edit
// through.
TEST_F(WatchedGame, ABrokenFileKeepsTheOldDataAndShowsItsErrorUntilFixed) {
    const int limit = game().parts().roadConfig->passengerLimit;
    const int step = game().parts().roadConfig->passengerUpgradeRate;  // capacity moves by whole steps
    // Text where a number belongs: the file is still valid JSON, so the refusal comes from
    // checking the field, unlike the cut-off file further down.
    Edit("buses.json", [](json& buses) { buses["buses"][0]["passengerLimit"] = "many"; });
    EXPECT_NE(Notice().find("keeps the data it has"), std::string::npos) << Notice();
    EXPECT_NE(Notice().find("buses.json: Bus01: passengerLimit: "), std::string::npos) << Notice();
    EXPECT_EQ(game().parts().roadConfig->passengerLimit, limit);
    Frames(60 * 10);
    EXPECT_TRUE(NoticeShown()) << "an error stays until the file is fixed";

    Write("ui.json", "{ \"layout\": ");  // a second broken file, cut off mid-save
    EXPECT_NE(Notice().find("ui.json"), std::string::npos) << Notice();

    // Both fixed: every file edited meanwhile takes effect.
    Edit("buses.json", [&](json& buses) { buses["buses"][0]["passengerLimit"] = limit + step; });
    // buses.json is sound again here, but the notice must go on naming the file that is still
    // broken.
    EXPECT_NE(Notice().find("ui.json"), std::string::npos) << "still broken: " << Notice();
    // Puts the shipped layout back over the cut-off text.
    std::filesystem::copy_file(std::string(BRELLOW_ASSET_DIR) + "/data/ui.json", dir_.File("ui.json"),
                               std::filesystem::copy_options::overwrite_existing);
    // The copy goes straight to the disk instead of through Edit or Write, so the test itself runs
    // the frames in which the watch can notice it.
    Frames(30);
    // The notice names buses.json although ui.json was the last file saved: the earlier edit was
    // held, not lost.
    EXPECT_NE(Notice().find("now: buses.json"), std::string::npos) << Notice();
    EXPECT_EQ(game().parts().roadConfig->passengerLimit, limit + step) << "the bus in the menu has its new figures";
}

// One run, two files: the bus figures are held back until the run is over, while the prices go
// through in the middle of it.
TEST_F(WatchedGame, ABusEditDuringARunWaitsForItsEndWhileTheShopsPricesChangeAtOnce) {
    const int limit = game().parts().roadConfig->passengerLimit;
    const int step = game().parts().roadConfig->passengerUpgradeRate;  // capacity moves by whole steps
    Click("MainMenu/Play");
    // A second and a half at 60 frames a second, so that the run is under way before the file
    // changes.
    Frames(90);
    Edit("buses.json", [&](json& buses) { buses["buses"][0]["passengerLimit"] = limit + step; });
    EXPECT_NE(Notice().find("later: buses.json"), std::string::npos) << Notice();
    EXPECT_EQ(game().parts().roadConfig->passengerLimit, limit) << "the run keeps its bus";

    Edit("economy.json", [](json& economy) { economy["shop"][1]["price"] = 12345; });
    EXPECT_NE(Notice().find("now: economy.json"), std::string::npos) << "prices change during a run too: " << Notice();
    EXPECT_EQ(game().parts().shopManager->data[1].priceValue, 12345);

    // No taps and no video: the bus brakes, the run fails, and the game-over screen leads home.
    const auto screen = [this] { return std::string(game().parts().viewController->CurrentScreenName()); };
    // Steps one frame at a time and stops as soon as the screen appears, with a cap of 1200
    // frames; the ASSERT after it tells arrival from running out of frames.
    for (int frame = 0; frame < 60 * 20 && screen() != "GameOver"; ++frame) Frames(1);
    ASSERT_EQ(screen(), "GameOver");
    Frames(60 * 2);
    Click("GameOver/Home");
    for (int frame = 0; frame < 60 * 10 && screen() != "MainMenu"; ++frame) Frames(1);
    // The bus edit is looked for only some frames after the menu is back; no file is saved again,
    // so the new limit can only come from the edit held since the run.
    Frames(30);
    EXPECT_EQ(game().parts().roadConfig->passengerLimit, limit + step);
    EXPECT_NE(Notice().find("the run ended"), std::string::npos) << Notice();
}

// Reads the label from the first child of the entry's button. It checks no pointer, so the entry
// needs a button whose first child carries a Text.
std::string ShopLabel(const brellow::ShopManager& shop, std::size_t entry) {
    return shop.data[entry].button->gameObject().children().front()->GetComponent<engine::Text>()->text;
}

TEST_F(WatchedGame, AnEconomyEditChangesTheShopsPricesAndTheRewardsAtOnce) {
    const brellow::ShopManager& shop = *game().parts().shopManager;
    // Pins the shipped price, so that 4321 below is a visible change; a new shipped price for this
    // entry has to be entered here as well.
    ASSERT_EQ(ShopLabel(shop, 2), "5100");
    // Entry 0 is a bus the player already has. Its price is edited to 7 as well, and the label
    // must still read as it did before.
    const std::string owned = ShopLabel(shop, 0);
    Edit("economy.json", [](json& economy) {
        economy["shop"][0]["price"] = 7;
        economy["shop"][2]["price"] = 4321;
        economy["dailyReward"]["coinHours"][0] = 6;
        economy["busUpdates"]["passengerUpgrade"] = "star";
    });
    EXPECT_NE(Notice().find("now: economy.json"), std::string::npos) << Notice();
    EXPECT_EQ(ShopLabel(shop, 2), "4321") << "the shop shows the new price";
    EXPECT_EQ(ShopLabel(shop, 0), owned) << "a bus already bought shows no price";
    EXPECT_EQ(game().parts().dailyReward->amounts.coinHours[0], 6);
}

TEST_F(WatchedGame, ARoadEditRepaintsTheRoadAndRetimesTheObstaclesAndSaysWhatWaits) {
    engine::GameObject& segment = *game().parts().road->children().front();
    // A reference to the renderer's own parts, so each later read of `look` sees what the edits
    // did to the live road; `before` and `painted` are copies to compare with.
    auto& look = segment.GetComponent<engine::MeshRenderer>()->parts;
    ASSERT_FALSE(look.empty());
    const auto before = look[0].color;
    Edit("road.json", [](json& road) {
        road["segments"][0]["look"][0]["color"] = "#FF00FF";
        road["obstacles"]["maxTimeTillCreate"] = 3.5;
        road["startPoints"][1] = 25;
    });
    EXPECT_NE(Notice().find("now: road.json"), std::string::npos) << Notice();
    EXPECT_NE(look[0].color, before) << "the asphalt takes the new colour";
    EXPECT_FLOAT_EQ(game().parts().obstacleGeneration->maxTimeTillCreate, 3.5f);
    EXPECT_EQ(game().parts().gameStateManager->initPosPointsX[1], 25);
    // All three changes of this save can be made live, so no part of road.json may be announced as
    // waiting.
    EXPECT_EQ(Notice().find("later: road.json"), std::string::npos) << "nothing waits: " << Notice();

    // Moving a segment is the kind of change that cannot be made live, and the notice has to give
    // the reason along with the file.
    Edit("road.json", [](json& road) { road["segments"][1]["position"][0] = -19; });
    EXPECT_NE(Notice().find("later: road.json: segments of another number, place or length take effect at the next start"),
              std::string::npos)
        << Notice();

    const auto painted = look[0].color;
    Write("road.json", "{ \"segments\": [");  // cut off mid-save
    EXPECT_NE(Notice().find("road.json"), std::string::npos) << Notice();
    EXPECT_NE(Notice().find("keeps the data it has"), std::string::npos) << Notice();
    // The colour to keep is the one painted by the first edit, not the shipped one: a broken file
    // falls back to the last data taken over.
    EXPECT_EQ(look[0].color, painted);
}

// The clip's address is taken before the edit and must still be the right one afterwards, because
// animators hold on to the clips they play.
TEST_F(WatchedGame, AnAnimationEditReachesTheClipsTheAnimatorsPlay) {
    const engine::AnimationSet* gear = game().data().animations.For("GamePlay/Gear");
    ASSERT_NE(gear, nullptr);
    const engine::AnimationClip* clip = gear->Find("ChangeGear");
    ASSERT_NE(clip, nullptr);
    // The key joins the set's name and the clip's name with a dot, the same two names used in the
    // lookups above.
    Edit("animations.json", [](json& animations) { animations["clips"]["GamePlay/Gear.ChangeGear"]["duration"] = 0.8; });
    EXPECT_NE(Notice().find("now: animations.json"), std::string::npos) << Notice();
    EXPECT_EQ(game().data().animations.For("GamePlay/Gear")->Find("ChangeGear"), clip) << "the animator's own clip";
    // Reads through the pointer from before the edit, which works only because the clip is changed
    // in place.
    EXPECT_FLOAT_EQ(clip->duration, 0.8f);
}

}  // namespace

