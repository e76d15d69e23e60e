/*
 * Checks how the interface data is loaded and how its faults are reported. A DataFile parses
 * either the shipped file or a JSON text written in the test, LoadUIData reads its root, and
 * problems gather in the DataErrors object passed to the file. Loading carries on after a fault,
 * so one pass can report several, and the tests look at the messages afterwards.
 */
#include "game/screens/UIData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace brellow;

TEST(UIData, ShippedFileHoldsEveryElementAndFourPictures) {
    data::DataErrors errors;
    const data::DataFile file(BRELLOW_ASSET_DIR "/data", "ui.json", errors);
    const UIData ui = LoadUIData(file.root());
    EXPECT_EQ(errors.Report(), "");
    EXPECT_EQ(ui.ratingPictures.size(), 4u);
}

TEST(UIData, AMissingElementAndAShortPictureListAreNamed) {
    data::DataErrors errors;
    // With the last argument true, the first is taken as the JSON text itself instead of a folder;
    // "ui.json" then only names the source in messages.
    const data::DataFile file(R"({"ratingPictures": ["a", "b", "c"], "layout": {}})", "ui.json", errors, true);
    (void)LoadUIData(file.root());
    // More messages may follow, as the empty layout lacks other elements too. Only the first two
    // are pinned, in the order the checks run.
    ASSERT_GE(errors.messages().size(), 2u);
    EXPECT_EQ(errors.messages()[0], "ui.json: -: ratingPictures: a list of at least 4 non-empty texts");
    EXPECT_EQ(errors.messages()[1], "ui.json: layout: MainMenu/Play: {\"position\": [x, y], \"size\": [w, h]} (missing)");
}

// Each list has one fault: the second look has a scale of 9, and the gauge has four zones where
// five are needed. The report is searched for both texts, not compared whole, because the empty
// layout adds messages of its own.
TEST(UIData, TheGaugeAndRatingLooksAreCheckedEntryByEntry) {
    data::DataErrors errors;
    const data::DataFile file(R"({"ratingPictures": ["a", "b", "c", "d"], "layout": {},
        "ratingLooks": [{"color": "#FFFFFF", "scale": 1}, {"color": "#FFFFFF", "scale": 9},
                        {"color": "#FFFFFF", "scale": 1}, {"color": "#FFFFFF", "scale": 1}],
        "gauge": {"dial": "#000000", "track": "#000000", "band": "#000000", "needle": "#000000",
                  "zones": [{"color": "#FF0000"}, {"color": "#FF0000"}, {"color": "#FF0000"}, {"color": "#FF0000"}]},
        "shiftCue": {"goodShiftsToLearn": 3}})",
                              "ui.json", errors, true);
    (void)LoadUIData(file.root());
    const std::string report = errors.Report();
    EXPECT_NE(report.find("ratingLooks[1]: scale"), std::string::npos) << report;
    EXPECT_NE(report.find("gauge: zones: a list of at least 5 entries"), std::string::npos) << report;
}

}  // namespace
