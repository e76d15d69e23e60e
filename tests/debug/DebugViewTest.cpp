// The debug view as a developer or QA tester uses it: off at start, the
// debug key (F1; three fingers in the browser) shows the frame, the game's
// state, the trace and the store's writes; the QA buttons (in builds for
// testing) move the game; hidden, it leaves the frame as it found it.
#include "scenarios/SimHarness.h"

#include "debug/DebugView.h"
#include "debug/QaTools.h"

#include "platform/services/OverlayKit.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario_testing::RunSim;
using scenario_testing::SimResult;

// Each test starts from this: the script closes the daily reward's popup, which opens over the
// menu, then waits a second, so the commands a test appends act on the bare main menu.
const std::string kMenu = "wait 2\npress PopUpDailyReward/Close\nwait 1\n";

// The fallback text names the line when a reply has no "text" key, so a failed check prints which
// one it was. An index past the last reply throws from at() instead, which is why the tests first
// assert the number of lines.
std::string Text(const SimResult& result, std::size_t line) {
    return result.lines.at(line).value("text", std::string("(no text on line ") + std::to_string(line) + ")");
}

TEST(DebugView, IsOffAtStartAndTheDebugKeyShowsAndHidesIt) {
    const SimResult off = RunSim(kMenu + "text DebugView/Frame\n");
    // Nothing is built while the view is off, so the `text` command finds no label and the script
    // ends with code 1. The message is checked too, so that another failure with the same code
    // can't pass for this one.
    EXPECT_EQ(off.exitCode, 1);
    EXPECT_NE(off.err.find("no label or picture at DebugView/Frame"), std::string::npos) << off.err;

    // The same `text` command is sent twice, once shown and once hidden. The first prints a line;
    // the second fails the script. That gives exit code 1 together with exactly one line of
    // output.
    const SimResult toggled = RunSim(kMenu + "key f1 press\nwait 0.5\ntext DebugView/Frame\nkey f1 press\nframes 1\n"
                                             "text DebugView/Frame\n");
    EXPECT_EQ(toggled.exitCode, 1) << "hidden again: its labels are gone";
    ASSERT_EQ(toggled.lines.size(), 1u) << toggled.out << toggled.err;
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(Text(toggled, 0).rfind("frame ", 0), 0u) << Text(toggled, 0);
}

TEST(DebugView, ShowsTheGameAsItIsTheLastTraceLinesAndTheStoreWrites) {
    // The replies come in script order: 0 is the menu's state, 1 the menu's dump, 2 the run's
    // state, 3 the trace, 4 the store and 5 the run's dump. A command that prints, added in
    // between, shifts the indexes used below.
    const SimResult r = RunSim(kMenu + "key f1 press\nwait 0.5\ntext DebugView/State\ndump\n"
                                       "press MainMenu/Play\nwait 1.5\ntap\nwait 0.3\ntext DebugView/State\n"
                                       "text DebugView/Trace\ntext DebugView/Store\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 6u) << r.out;
    const std::string menu = Text(r, 0);
    EXPECT_NE(menu.find("screen MainMenu   popups none"), std::string::npos) << menu;
    // The dump follows the label's text with no wait between them, so both describe the same
    // moment and the coins can be compared exactly.
    EXPECT_NE(menu.find("coins " + std::to_string(r.lines[1]["coins"].get<int>())), std::string::npos) << menu;
    EXPECT_NE(menu.find("bus Stop"), std::string::npos) << menu;

    const std::string run = Text(r, 2);
    const nlohmann::json& game = r.lines[5];
    EXPECT_NE(run.find("screen GamePlay"), std::string::npos) << run;
    // Gear and behaviour are read from the closing dump instead of being written here, so the
    // check holds whatever gear the tap led to.
    EXPECT_NE(run.find("gear " + std::to_string(game["currentGear"].get<int>()) + "/" +
                       std::to_string(game["numberOfGears"].get<int>())),
              std::string::npos)
        << run;
    EXPECT_NE(run.find("bus " + game["behaviour"].get<std::string>()), std::string::npos) << run;
    EXPECT_NE(run.find("tap window"), std::string::npos) << run;

    // The newest events, oldest first, each after its frame: the tap's frame is the newest.
    std::istringstream trace(Text(r, 3));
    // stoll reads the number at the start of a trace line and stops at the first character that
    // isn't a digit, leaving the event's text aside. A line that doesn't begin with a number
    // throws and fails the test.
    std::vector<long long> frames;
    for (std::string line; std::getline(trace, line);) frames.push_back(std::stoll(line));
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(debug::TraceTail::kLines)) << Text(r, 3);
    // Several events may share a frame: is_sorted accepts equal neighbours and rejects only a step
    // backwards.
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end())) << Text(r, 3);
    EXPECT_LE(frames.back(), game["frame"].get<long long>());
    EXPECT_GT(frames.back(), r.lines[1]["frame"].get<long long>()) << "events of the run, not of the menu";
    // A run's start saves (the passengers it carries, the coins): the counter saw it.
    const std::string store = Text(r, 4);
    EXPECT_EQ(store.rfind("store: ", 0), 0u) << store;
    // The two spaces before the 0 matter: a count such as "10 since start" also contains "0 since
    // start", but not with two spaces in front.
    EXPECT_EQ(store.find("  0 since start"), std::string::npos) << store;
}

// The script itself is handed to Run as text, so scriptPath is just a label here and no file of
// that name is needed.
sim::SimOptions MenuOptions() {
    sim::SimOptions options;
    options.dataDirectory = std::string(BRELLOW_ASSET_DIR) + "/data";
    options.scriptPath = "test";
    return options;
}

// The game in process, run to the main menu by the caller's script.
struct MenuGame {
    // The order of the members counts: the runner is built from the options and both streams, so
    // they must be declared before it. They also outlive it, as members are destroyed in reverse
    // order.
    sim::SimOptions options = MenuOptions();
    std::ostringstream out, err;
    sim::SimRunner runner{options, out, err};
};

// The debug key as a back end feeds it, then `frames` frames.
void PressDebugKey(engine::Scene& scene, int frames) {
    // One call flips the view once: the key goes down a single time, however many frames follow. A
    // first call therefore shows it and the next hides it.
    scene.input().KeyPressed(engine::Key::Debug);
    for (int i = 0; i < frames; ++i) {
        scene.RunFrame(1.0 / 60);
        // The release comes after the first frame, so that this frame still sees the key down. On
        // later passes the key is already up. With `frames` at 0 it would stay held.
        scene.input().KeyReleased(engine::Key::Debug);
    }
}

TEST(DebugView, HiddenItLeavesTheFrameObserverTheRecorderAndTheSceneAsTheyWere) {
    MenuGame menu;
    ASSERT_EQ(menu.runner.Run(kMenu), 0) << menu.err.str();
    engine::Scene& scene = menu.runner.game()->scene();
    // The recorder and the observer are noted before the view is first shown. The test compares
    // these pointers, so hiding must put back the very same objects, not equal ones.
    engine::EventRecorder* recorder = scene.recorder();
    engine::FrameObserver* observer = scene.frameObserver();
    // The root object exists even while the view is off; only its children come and go.
    engine::GameObject* root = scene.Find(debug::DebugView::kName);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->children().empty()) << "nothing built before it is shown";

    PressDebugKey(scene, 3);
    EXPECT_NE(scene.recorder(), recorder) << "it keeps the trace while it shows";
    EXPECT_NE(scene.frameObserver(), observer) << "it times the drawing while it shows";
    EXPECT_FALSE(root->children().empty());

    PressDebugKey(scene, 3);
    EXPECT_EQ(scene.recorder(), recorder);
    EXPECT_EQ(scene.frameObserver(), observer);
    EXPECT_TRUE(root->children().empty()) << "its elements go with it";
}

TEST(DebugView, ARecordedSessionGetsADownloadButtonThatATouchPresses) {
    MenuGame menu;
    ASSERT_EQ(menu.runner.Run(kMenu), 0) << menu.err.str();
    engine::Scene& scene = menu.runner.game()->scene();
    auto* view = scene.Find(debug::DebugView::kName)->GetComponent<debug::DebugView>();
    PressDebugKey(scene, 2);
    EXPECT_EQ(scene.Find("DebugView/DownloadRecording"), nullptr) << "no recording, no button";
    // This hides the view again. The recording is offered while it is hidden, and the button is
    // looked for after the next showing.
    PressDebugKey(scene, 2);

    int downloads = 0;
    view->OfferRecording([&downloads] { ++downloads; });
    PressDebugKey(scene, 2);
    engine::GameObject* button = scene.Find("DebugView/DownloadRecording");
    ASSERT_NE(button, nullptr);
    // A touch takes two frames here, one for the press and one for the release, and the callback
    // must have run exactly once after both.
    scene.input().PointerPressed(platform::overlay::CentreOf(*button));
    scene.RunFrame(1.0 / 60);
    EXPECT_FALSE(scene.input().GetPointer()) << "the view took the touch: the game under it never sees it";
    scene.input().PointerReleased(platform::overlay::CentreOf(*button));
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(downloads, 1);
}

TEST(DebugView, TheQaButtonsAddCoinsMoveToTheNextDayFailTheRunAndTurnTheVideoOutcome) {
    // The scripted presses name QA buttons that a build without these tools doesn't have, so the
    // test is skipped there.
    if (!debug::DebugView::kQaTools) GTEST_SKIP() << "a player build: no QA buttons (BRELLOW_QA_TOOLS is off)";
    // The view's buttons lie over the game's: it is put away (f1) to reach a game button, as a finger must.
    const SimResult r = RunSim(kMenu + "key f1 press\ndump\npress DebugView/AddCoins\nwait 0.3\ndump\n"
                                       "press DebugView/NextDay\nkey f1 press\npress MainMenu/DailyReward\nwait 2\ndump\n"
                                       "press PopUpDailyReward/Close\nwait 1\n"
                                       "key f1 press\npress DebugView/FailRun\ntext DebugView/Status\nkey f1 press\n"
                                       "press MainMenu/Play\nwait 1.5\nkey f1 press\npress DebugView/FailRun\nwait 0.1\ndump\n"
                                       "ads ready\npress DebugView/VideoOutcome\nwait 0.3\n"
                                       "text DebugView/VideoOutcome/Label\nkey f1 press\nwait 3\npress PopUpRevive/WatchVideo\nwait 3\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 7u) << r.out << r.err;
    // Replies 0 and 1 are the dumps on either side of AddCoins, so their difference is the
    // button's own amount.
    EXPECT_EQ(r.lines[1]["coins"].get<double>(), r.lines[0]["coins"].get<double>() + debug::kQaCoins);
    EXPECT_EQ(r.lines[2]["rewardNumber"].get<int>(), r.lines[1]["rewardNumber"].get<int>() + 1)
        << "a day on, the daily reward's next step is given";
    // This reply comes from the first FailRun, pressed on the menu; the second is pressed during a
    // run and gives dump 4.
    EXPECT_EQ(Text(r, 3), "no run to fail");
    // The dump is taken only 0.1 s after the button, while the bus is still braking.
    EXPECT_EQ(r.lines[4]["behaviour"], "Brake") << "braking as a missed window does";
    // One press turns the outcome to skip, and the later WatchVideo press then gets a skipped
    // video.
    EXPECT_EQ(Text(r, 5), "Video: skip");
    EXPECT_EQ(r.lines[6]["screen"], "GameOver") << "a skipped video revives nothing: " << r.lines[6].dump();
}

}  // namespace
