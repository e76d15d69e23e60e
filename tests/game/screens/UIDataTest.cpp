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
    const data::DataFile file(R"({"ratingPictures": ["a", "b", "c"], "layout": {}})", "ui.json", errors, true);
    (void)LoadUIData(file.root());
    ASSERT_GE(errors.messages().size(), 2u);
    EXPECT_EQ(errors.messages()[0], "ui.json: -: ratingPictures: a list of at least 4 non-empty texts");
    EXPECT_EQ(errors.messages()[1], "ui.json: layout: MainMenu/Play: {\"position\": [x, y], \"size\": [w, h]} (missing)");
}

}  // namespace
