/*
 * Checks the animation clips in two ways: as data, by loading the shipped file whole or with one
 * edit and reading the error report, and in motion, by playing them on a UI element and comparing
 * it with its rest pose. Shipped gives the file as editable JSON, and Load turns it back into text
 * so that an edited version passes through the same parsing and checks as a real one. The trigger
 * table of the game decides which clips must exist.
 */
#include "game/scene/AnimationData.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace {

using brellow::AnimationLibrary;
using brellow::data::DataErrors;
using brellow::data::DataFile;
using nlohmann::json;

json Shipped() {
    // With exceptions turned off, a file that does not parse gives a discarded value instead of
    // throwing here.
    std::ifstream in(BRELLOW_ASSET_DIR "/data/animations.json");
    return json::parse(in, nullptr, false);
}

AnimationLibrary Load(const json& file, DataErrors& errors) {
    const DataFile data(file.dump(), "animations.json", errors, true);
    return brellow::LoadAnimations(data.root());
}

TEST(AnimationData, TheShippedFileHasAClipForEveryTriggerTheGameFires) {
    DataErrors errors;
    const AnimationLibrary library = Load(Shipped(), errors);
    EXPECT_TRUE(errors.empty()) << errors.Report();
    // The table is walked rather than the file, so a trigger without a clip is noticed. The set is
    // asserted because the inner loop dereferences it.
    for (const brellow::AnimatorTriggers& entry : brellow::AnimatorTriggerTable()) {
        const engine::AnimationSet* set = library.For(entry.animator);
        ASSERT_NE(set, nullptr) << entry.animator;
        for (std::string_view trigger : entry.triggers) EXPECT_NE(set->Find(trigger), nullptr) << entry.animator << "." << trigger;
    }
}

TEST(AnimationData, EachFaultIsReportedWithItsClipAndField) {
    // A correct clip that grows to 1.4 and is back at 1 exactly at its duration. Cases put it in
    // place of the shipped clip before damaging it, so they do not depend on how that clip is
    // currently drawn.
    const json pulse = json::parse(R"({"duration": 0.3, "tracks": [{"property": "scale", "keys": [
        {"time": 0, "value": [1, 1]}, {"time": 0.1, "value": [1.4, 1.4]}, {"time": 0.3, "value": [1, 1]}]}]})");
    struct Case {
        const char* name;
        // Receives the clips object of a fresh copy of the shipped file and changes it in place.
        // The misspelt trigger is added beside the right one, so no missing clip is reported as
        // well. Setting the second key's time to 0 makes it equal to the first, which shows that
        // key times must strictly increase.
        std::function<void(json& clips)> edit;
        const char* expected;
    } cases[] = {
        {"misspelt trigger", [&](json& c) { c["GamePlay/Gear.ChangeGaer"] = pulse; },
         "animations.json: clips: GamePlay/Gear.ChangeGaer: \"<animator>.<trigger>\" of a trigger the game fires"},
        {"missing clip", [](json& c) { c.erase("HUD.LevelUp"); },
         "animations.json: clips: HUD.LevelUp: a clip for this trigger (missing)"},
        {"unknown property", [&](json& c) { c["GamePlay/Gear.ChangeGear"] = pulse;
                                            c["GamePlay/Gear.ChangeGear"]["tracks"][0]["property"] = "size"; },
         "GamePlay/Gear.ChangeGear.tracks[0]: property: one of \"position\""},
        {"keys out of order", [&](json& c) { c["GamePlay/Gear.ChangeGear"] = pulse;
                                             c["GamePlay/Gear.ChangeGear"]["tracks"][0]["keys"][1]["time"] = 0; },
         "GamePlay/Gear.ChangeGear.tracks[0].keys[1]: time: later than the key before"},
        {"key after the end", [&](json& c) { c["GamePlay/Gear.ChangeGear"] = pulse;
                                             c["GamePlay/Gear.ChangeGear"]["tracks"][0]["keys"][2]["time"] = 0.5; },
         "GamePlay/Gear.ChangeGear.tracks[0].keys[2]: time: a number from 0 to the clip's duration (0.3)"},
        {"left scaled", [&](json& c) { c["GamePlay/Gear.ChangeGear"] = pulse;
                                       c["GamePlay/Gear.ChangeGear"]["tracks"][0]["keys"][2]["value"] = {1.4, 1.4}; },
         "GamePlay/Gear.ChangeGear.tracks[0]: keys: the last key at the rest pose ([1, 1]), or \"holds\": true"},
        {"left faded", [](json& c) { c["GamePlay/Rating.Animate"]["tracks"][0]["keys"].back()["value"] = 1; },
         "GamePlay/Rating.Animate.tracks[0]: keys: the last key at the rest pose (its first key's value)"},
        {"one property twice", [&](json& c) { c["GamePlay/Gear.ChangeGear"] = pulse;
                                              c["GamePlay/Gear.ChangeGear"]["tracks"].push_back(pulse["tracks"][0]); },
         "GamePlay/Gear.ChangeGear.tracks[1]: property: each property once in a clip"},
    };
    for (const Case& c : cases) {
        json file = Shipped();
        c.edit(file["clips"]);
        DataErrors errors;
        (void)Load(file, errors);
        // Exactly one message is required: a single fault must not set off follow-on reports, and
        // the unedited rest must stay valid.
        ASSERT_EQ(errors.messages().size(), 1u) << c.name << "\n" << errors.Report();
        EXPECT_NE(errors.messages()[0].find(c.expected), std::string::npos) << c.name << "\n" << errors.Report();
    }
}

TEST(AnimationData, AHoldingClipMayEndAwayFromRest) {
    json file = Shipped();
    // A reference into file, so the erase below changes what the second Load reads.
    json& close = file["clips"]["GamePlay/Gauge.CloseGamePlay"];
    // Without this flag in the shipped clip, the first half of the test would prove nothing about
    // holding.
    ASSERT_TRUE(close.value("holds", false));
    DataErrors errors;
    (void)Load(file, errors);
    EXPECT_TRUE(errors.empty()) << errors.Report();
    close.erase("holds");
    (void)Load(file, errors);
    // The collector is shared by both loads; the first added nothing, so the single message
    // belongs to the clip that lost its flag.
    EXPECT_EQ(errors.messages().size(), 1u) << errors.Report();
}

// Played on a UI element: every clip that does not hold leaves it where it
// rests, and each opening clip brings back what its closing clip took away.
TEST(AnimationData, PlayedClipsLeaveTheElementAtRest) {
    DataErrors errors;
    const AnimationLibrary library = Load(Shipped(), errors);
    ASSERT_TRUE(errors.empty()) << errors.Report();
    constexpr float kShown = 1, kHidden = 0;
    // Closing and opening clips are listed together because a closing clip may hold its end pose.
    // The rest pose is therefore compared after the whole sequence and not after each trigger.
    struct Sequence {
        const char* animator;
        std::vector<const char*> triggers;  ///< fired in turn, each played to its end
        float restAlpha;                    ///< as the builders make the element
    } sequences[] = {
        {"GamePlay/Gear", {"ChangeGear"}, kShown},
        {"GamePlay/TopSpeed", {"Animate"}, kHidden},
        {"GamePlay/LastGear", {"Animate"}, kHidden},
        {"GamePlay/Rating", {"Animate"}, kHidden},
        {"GamePlay/Gauge", {"CloseGamePlay", "OpenGamePlay"}, kShown},
        {"MainMenu", {"CloseMainMenu", "OpenMainMenu"}, kShown},
        {"MainMenu/Title", {"PlayGo", "PlayCome"}, kShown},
        {"GameOver", {"GameOverClose", "GameOverOpen"}, kShown},
        {"HUD", {"AddedCoins", "AddedPassenger", "LevelUp"}, kShown},
        {"Bus", {"BusUp", "GearChange"}, kShown},
    };
    for (const Sequence& s : sequences) {
        engine::Scene scene;
        engine::GameObject& object = scene.CreateObject("Element");
        auto& rect = object.AddComponent<engine::RectTransform>();
        // A rest position away from zero exposes a clip that ends at the origin instead of
        // returning to where the element was placed.
        rect.anchoredPosition = {40, -300};
        auto& image = object.AddComponent<engine::Image>();
        image.color = {1, 1, 1, s.restAlpha};
        auto& animator = object.AddComponent<engine::Animator>(library.For(s.animator));
        scene.RunFrame(1.0 / 60);
        for (const char* trigger : s.triggers) {
            animator.SetTrigger(trigger);
            // Plays at 60 frames a second for at most 180 frames, so a clip longer than three
            // seconds, or one that never ends, fails the check below instead of hanging.
            for (int frame = 0; frame < 60 * 3 && animator.IsPlaying(); ++frame) scene.RunFrame(1.0 / 60);
            EXPECT_FALSE(animator.IsPlaying()) << s.animator << "." << trigger;
        }
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 40) << s.animator;
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, -300) << s.animator;
        EXPECT_NEAR(object.transform().localScale.x, 1, 1e-4) << s.animator;
        EXPECT_NEAR(object.transform().localScale.y, 1, 1e-4) << s.animator;
        EXPECT_NEAR(object.transform().localRotation.z, 0, 1e-4) << s.animator;
        EXPECT_NEAR(image.color.a, s.restAlpha, 1e-4) << s.animator;
        // White has 1 in each channel, so the sum returns to 3 once a tint has gone.
        EXPECT_NEAR(image.color.r + image.color.g + image.color.b, 3, 1e-3) << s.animator << ": back to white";
    }
}

}  // namespace
