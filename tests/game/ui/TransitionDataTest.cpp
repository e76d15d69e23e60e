/*
 * Feeds JSON texts to LoadTransitions and checks both the library it builds and the messages it
 * reports. Load is the shared path: it reads a text, loads it for two required screens and returns
 * the collected messages, so an empty list means the text was accepted. One test follows a good
 * text down to single slots, one pairs faulty texts with their exact messages, and the last loads
 * the asset file for the names UIScreenNames returns.
 */
#include "game/ui/TransitionData.h"
#include "game/ui/UITransitions.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace brellow;

constexpr std::array<std::string_view, 2> kRequired = {"MainMenu", "PopUpRevive"};

// The library is moved out only when the caller passes a place for it. The messages go back as a
// vector of their own, since errors ends with this call.
std::vector<std::string> Load(std::string_view text, TransitionLibrary* out = nullptr) {
    data::DataErrors errors;
    const data::DataFile file(text, "transitions.json", errors, true);
    TransitionLibrary library = LoadTransitions(file.root(), kRequired);
    if (out) *out = std::move(library);
    return errors.messages();
}

// A fragment without outer braces, spliced into the transition objects that need a valid time and
// curve.
constexpr std::string_view kCurve = R"("animationTime": 0.3, "animationCurve": [[0, 0, 0, 0], [1, 1, 0, 0]])";

TEST(TransitionData, SoundFileGivesEachScreenItsSlots) {
    TransitionLibrary library;
    const std::string text = std::string(R"({"transitions": {"In": {"type": "ScaleUp", )") + std::string(kCurve) +
                             R"(}, "Out": {"type": "HorizontalGo", "side": "Right", )" + std::string(kCurve) +
                             R"(}}, "screens": {"MainMenu": {"show": "", "hide": ""}, "PopUpRevive": {"show": "In", "hide": "Out"}}})";
    EXPECT_TRUE(Load(text, &library).empty());
    // An empty name in the file means no transition: the slot is null and no message is reported.
    EXPECT_EQ(library.For("MainMenu").show, nullptr);
    ASSERT_NE(library.For("PopUpRevive").show, nullptr);
    // The cast gives null unless the slot holds a HideTransition, so the assertion after it guards
    // the reads that follow.
    auto* out = dynamic_cast<HideTransition*>(library.For("PopUpRevive").hide);
    ASSERT_NE(out, nullptr);
    EXPECT_FLOAT_EQ(out->animationTime, 0.3f);
    EXPECT_EQ(out->shape().type, "HorizontalGo");
    EXPECT_EQ(out->edge(), Edge::Right);
}

TEST(TransitionData, FaultsAreNamedAtLoad) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> messages;
    };
    // Sound screens for cases whose fault lies in a transition, so that no screen message joins
    // the expected one.
    const std::string screensOk = R"("screens": {"MainMenu": {"show": "", "hide": ""}, "PopUpRevive": {"show": "", "hide": ""}})";
    // Each case expects exactly one message. The Spin entry has neither time nor curve, yet only
    // its type is reported. A hide transition named in a show slot gets the same message as a name
    // that does not exist.
    const std::vector<Case> cases = {
        {"missing screen entry",
         R"({"transitions": {}, "screens": {"MainMenu": {"show": "", "hide": ""}}})",
         {"transitions.json: screens: PopUpRevive: an entry {\"show\": ..., \"hide\": ...} (missing)"}},
        {"unknown transition name",
         R"({"transitions": {}, "screens": {"MainMenu": {"show": "Fly", "hide": ""}, "PopUpRevive": {"show": "", "hide": ""}}})",
         {"transitions.json: MainMenu: show: \"\" or the name of a show transition in \"transitions\" (not \"Fly\")"}},
        {"hide used as show",
         std::string(R"({"transitions": {"Out": {"type": "ScaleDown", )") + std::string(kCurve) +
             R"(}}, "screens": {"MainMenu": {"show": "Out", "hide": ""}, "PopUpRevive": {"show": "", "hide": ""}}})",
         {"transitions.json: MainMenu: show: \"\" or the name of a show transition in \"transitions\" (not \"Out\")"}},
        {"bad side",
         std::string(R"({"transitions": {"In": {"type": "HorizontalCome", "side": "Up", )") + std::string(kCurve) + "}}, " +
             screensOk + "}",
         {"transitions.json: In: side: \"Left\" or \"Right\""}},
        {"unknown type",
         R"({"transitions": {"In": {"type": "Spin"}}, )" + screensOk + "}",
         {"transitions.json: In: type: one of HorizontalCome, HorizontalComeAndZoom, ScaleUp, VerticalCome, "
          "HorizontalGo, HorizontalGoAndZoom, ScaleDown, VerticalGo"}},
        {"negative time",
         R"({"transitions": {"In": {"type": "ScaleUp", "animationTime": -1, "animationCurve": [[0, 0, 0, 0]]}}, )" + screensOk + "}",
         {"transitions.json: In: animationTime: a number from 0 to 60"}},
        {"missing slot",
         R"({"transitions": {}, "screens": {"MainMenu": {"show": ""}, "PopUpRevive": {"show": "", "hide": ""}}})",
         {"transitions.json: MainMenu: hide: a text (missing)"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Load(c.text), c.messages) << c.what;
}

TEST(TransitionData, ShippedFileIsSoundForEveryScreen) {
    data::DataErrors errors;
    const data::DataFile file(BRELLOW_ASSET_DIR "/data", "transitions.json", errors);
    (void)LoadTransitions(file.root(), UIScreenNames());
    EXPECT_EQ(errors.Report(), "");
}

}  // namespace
