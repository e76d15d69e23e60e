/*
 * Checks LoadSoundData on the shipped sounds.json and on a small generated file that is broken in
 * one way per case. File joins the channel, purpose and bus parts with a fixed clip list, so a
 * case swaps one part and leaves the others valid. Results are read from the returned SoundData or
 * from DataErrors.
 */
#include "game/presentation/SoundData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brellow::data::DataErrors;
using brellow::data::DataFile;

TEST(SoundDataTest, TheShippedFileIsComplete) {
    DataErrors errors;
    const DataFile file(std::string(BRELLOW_ASSET_DIR) + "/data", "sounds.json", errors);
    ASSERT_TRUE(file.ok()) << errors.Report();
    const brellow::SoundData sound = brellow::LoadSoundData(file.root());
    EXPECT_TRUE(errors.empty()) << errors.Report();
    EXPECT_EQ(sound.busSounds.size(), 10u);
    EXPECT_FALSE(sound.music.clip.empty());
    // BusSound holds a clip name, which is the key into clipLengths.
    EXPECT_GT(sound.clipLengths.at(sound.BusSound), 0.0f);
}

// A small valid file, broken one way per case.
std::string File(const std::string& channels, const std::string& purposes, const std::string& buses) {
    // Only the clips a and m are listed, so any other clip name in a part counts as unknown.
    std::string text = R"({"channels": )" + channels + R"(, "purposes": )" + purposes + R"(, "busSounds": [)" + buses +
                       R"(], "clips": [{"name": "a", "seconds": 1}, {"name": "m", "seconds": 30}]})";
    return text;
}

// firstClip replaces the move sound of Bus01 alone, so a bad name gives a fault at busSounds[0]
// and nowhere else.
std::string AllBuses(const std::string& firstClip = "a") {
    std::string list;
    for (int i = 1; i <= 10; ++i) {
        char name[8];
        // Two digits with a leading zero give Bus01 to Bus10; with the terminator that takes six
        // of the eight characters.
        std::snprintf(name, sizeof name, "Bus%02d", i);
        if (!list.empty()) list += ", ";
        list += std::string(R"({"vehicleName": ")") + name + R"(", "busMoveSound": ")" + (i == 1 ? firstClip : "a") +
                R"(", "busStopSound": "a"})";
    }
    return list;
}

const std::string kChannels = R"({"effects": {"volume": 1}, "engine": {"volume": 0.8}, "music": {"clip": "m", "volume": 0.8, "loop": true}})";
const std::string kPurposes =
    R"({"button": "a", "levelUp": "a", "coinCollected": "a", "addPassenger": "a", "gearChanged": "a", "NOS": "a", "BusSound": "a", "gameOver": "a", "gameComplete": "a", "busBrake": "a"})";

TEST(SoundDataTest, EachFaultIsReportedWithItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // a part of the one expected report line; empty: no fault
    };
    // The valid case proves that the shared parts have no fault of their own. For the missing bus,
    // the list is cut at its last ", {": inside an entry a comma is followed by a quote, so that
    // match is the start of Bus10 and nine buses remain.
    const Case cases[] = {
        {"valid", File(kChannels, kPurposes, AllBuses()), ""},
        {"a bus without sounds", File(kChannels, kPurposes, AllBuses().substr(0, AllBuses().rfind(", {"))),
         "sounds.json: -: busSounds: an entry for Bus10"},
        {"an unknown clip", File(kChannels, kPurposes, AllBuses("zz")), "busSounds[0]: busMoveSound: the name of a clip listed in clips"},
        {"a volume above 1", File(R"({"effects": {"volume": 2}, "engine": {"volume": 0.8}, "music": {"clip": "m", "volume": 0.8}})",
                                  kPurposes, AllBuses()),
         "channels.effects: volume"},
        {"a missing purpose", File(kChannels, R"({"button": "a"})", AllBuses()), "purposes: levelUp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataErrors errors;
        const DataFile file(c.text, "sounds.json", errors, true);
        // A case must still be well-formed JSON, since these faults are about content and
        // LoadSoundData needs a root to read.
        ASSERT_TRUE(file.ok()) << errors.Report();
        (void)brellow::LoadSoundData(file.root());
        // An empty message stands for the valid case, where any report at all is a failure.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(errors.empty()) << errors.Report();
        } else {
            ASSERT_FALSE(errors.empty());
            EXPECT_NE(errors.Report().find(c.message), std::string::npos) << errors.Report();
        }
    }
}

}  // namespace
