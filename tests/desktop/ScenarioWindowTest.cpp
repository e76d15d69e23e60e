// Plays scripts in the real window (`brellow --scenario`) under Xvfb and
// checks the screenshots taken at fixed moments for what must be on screen:
// one run through every screen, and the popups a new day opens together.
// The pictures stay in the build folder (output/scenario/, output/popups/).
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string kShots = std::string(BRELLOW_TEST_OUTPUT) + "/scenario";

// Moments: the daily gift over the menu, the menu, two moments of the first
// gear's tap window, just after a tap, the end screen of the run, the
// stand-in video of the double reward (skipped), the leaderboard over the
// menu, the menu once the back button closed it, and the debug view (F1) over the menu.
const char* const kScript = R"(wait 2.5
screenshot {dir}/popup.png
press PopUpDailyReward/Close
wait 1
screenshot {dir}/menu.png
press MainMenu/Play
wait 1.7
screenshot {dir}/gear1-early.png
wait 0.3
screenshot {dir}/gear1-late.png
tap
wait 0.15
screenshot {dir}/rating.png
drive perfect
wait 3
screenshot {dir}/gameover.png
ads ready finish 8
press GameOver/DoubleIt
wait 1
screenshot {dir}/video.png
wait 4.5
press VideoOverlay/Skip
wait 3
press MainMenu/Leaderboard
wait 0.5
screenshot {dir}/leaderboard.png
key escape press
wait 0.5
screenshot {dir}/leaderboard-closed.png
key f1 press
wait 1.5
screenshot {dir}/debug.png
)";

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width_, &height_, &channels, 3);
        if (data) pixels_.assign(data, data + static_cast<std::size_t>(width_) * height_ * 3);
        stbi_image_free(data);
    }
    [[nodiscard]] bool ok() const { return !pixels_.empty(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rgb At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
};

/// A rectangle of the 1080 x 1920 reference canvas, centred like ui.json's layout.
struct CanvasBox {
    float x, y, w, h;
};

/// The share of the box's pixels that pass `test` (the window shows the whole canvas, portrait).
double Share(const Picture& p, CanvasBox box, const std::function<bool(Rgb)>& test) {
    const double scale = p.width() / 1080.0;
    const int x0 = static_cast<int>((540 + box.x - box.w / 2) * scale), x1 = static_cast<int>((540 + box.x + box.w / 2) * scale);
    const int y0 = static_cast<int>((960 - box.y - box.h / 2) * scale), y1 = static_cast<int>((960 - box.y + box.h / 2) * scale);
    int hits = 0, total = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, p.height()); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, p.width()); ++x, ++total) hits += test(p.At(x, y)) ? 1 : 0;
    }
    return total ? static_cast<double>(hits) / total : 0;
}

/// A "#RRGGBB" or "#RRGGBBAA" colour of ui.json.
Rgb Hex(const std::string& text) {
    const auto channel = [&text](int i) { return std::stoi(text.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16); };
    return {channel(0), channel(1), channel(2)};
}

nlohmann::json UiData() {
    std::ifstream in(BRELLOW_ASSET_DIR "/data/ui.json");
    return nlohmann::json::parse(in, nullptr, false);
}

bool Near(Rgb c, Rgb to, int tolerance) {
    return std::abs(c.r - to.r) <= tolerance && std::abs(c.g - to.g) <= tolerance && std::abs(c.b - to.b) <= tolerance;
}

CanvasBox Layout(const std::string& path) {
    const nlohmann::json ui = UiData();
    const auto& e = ui["layout"][path];
    return {e["position"][0].get<float>(), e["position"][1].get<float>(), e["size"][0].get<float>(), e["size"][1].get<float>()};
}

/// The gauge band's colour (drawn a little translucent over the dial).
bool BandColour(Rgb c) { return Near(c, Hex(UiData()["gauge"]["band"].get<std::string>()), 40); }

/// The colour of any of the four rating words.
bool RatingColour(Rgb c) {
    static const nlohmann::json looks = UiData()["ratingLooks"];
    for (const auto& look : looks) {
        if (Near(c, Hex(look["color"].get<std::string>()), 16)) return true;
    }
    return false;
}
bool PanelBlue(Rgb c) { return c.b > 180 && c.r < 110 && c.g < 130; }
bool Yellow(Rgb c) { return c.r > 215 && c.g > 170 && c.b < 110; }
bool White(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool Green(Rgb c) { return c.g > 150 && c.r < 120 && c.b < 140; }
bool Orange(Rgb c) { return c.r > 220 && c.g > 110 && c.g < 190 && c.b < 90; }
bool Dark(Rgb c) { return c.r + c.g + c.b < 150; }
bool ButtonBlue(Rgb c) { return c.b > 200 && c.r < 120 && c.g > 100; }

/// Plays `script` ({dir} standing for `dir`) in brellow's window, on a store
/// in `dir`, what it prints kept in `dir`/stdout.txt; empty on success, else why not.
std::string PlayScript(const std::string& text, const std::string& dir, std::vector<std::string> options = {}) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string script = text;
    for (std::size_t at; (at = script.find("{dir}")) != std::string::npos;) script.replace(at, 5, dir);
    const std::string scriptPath = dir + "/run.txt", log = dir + "/stderr.txt", out = dir + "/stdout.txt";
    std::ofstream(scriptPath) << script;

    std::vector<std::string> args = {BRELLOW_PROGRAM, "--scenario", scriptPath, "--store", dir + "/store.db"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, BRELLOW_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    std::stringstream errors;
    errors << std::ifstream(log).rdbuf();
    return "brellow --scenario failed:\n" + errors.str();
}

Picture Shot(const std::string& name, const std::string& dir = kShots) {
    Picture p(dir + "/" + name);
    EXPECT_TRUE(p.ok()) << "no screenshot " << dir << "/" << name;
    return p;
}

// One run for every check: a run in the window takes seconds.
TEST(ScenarioWindow, APlayedRunShowsWhatEachMomentNeeds) {
    std::string error;
    const auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    error = PlayScript(kScript, kShots);
    ASSERT_TRUE(error.empty()) << error;

    {
        SCOPED_TRACE("a scene picture, not a blank frame");
        for (const char* name : {"popup.png", "menu.png", "gear1-early.png", "gear1-late.png", "rating.png", "gameover.png"}) {
            const Picture p = Shot(name);
            ASSERT_TRUE(p.ok());
            std::set<int> colours;
            for (int y = 0; y < p.height(); y += 4) {
                for (int x = 0; x < p.width(); x += 4) {
                    const Rgb c = p.At(x, y);
                    colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
                }
            }
            EXPECT_GT(colours.size(), 60u) << name << ": too few colours for a drawn scene";
        }
    }
    {
        SCOPED_TRACE("the gauge's band grows between two moments of a gear");
        const CanvasBox gauge = Layout("GamePlay/Gauge");
        const double early = Share(Shot("gear1-early.png"), gauge, BandColour);
        const double late = Share(Shot("gear1-late.png"), gauge, BandColour);
        EXPECT_GT(early, 0.02) << "the band shows while the window is open";
        EXPECT_GT(late, early + 0.02) << "the band's fill runs on along the dial";
    }
    {
        SCOPED_TRACE("a popup's panel covers the centre");
        const CanvasBox centre{0, 0, 700, 500};
        EXPECT_GT(Share(Shot("popup.png"), centre, PanelBlue), 0.6);
        EXPECT_LT(Share(Shot("menu.png"), centre, PanelBlue), 0.2) << "without the popup the centre shows the world";
    }
    {
        SCOPED_TRACE("labels are drawn on their buttons and the title");
        const Picture menu = Shot("menu.png");
        const CanvasBox play = Layout("MainMenu/Play");
        EXPECT_GT(Share(menu, play, Green), 0.4) << "the play button's face";
        EXPECT_GT(Share(menu, play, White), 0.03) << "its label";
        EXPECT_GT(Share(menu, Layout("MainMenu/Title"), Yellow), 0.05) << "the title";
    }
    {
        SCOPED_TRACE("the rating word shows only after a tap");
        const CanvasBox rating = Layout("GamePlay/Rating");
        EXPECT_LT(Share(Shot("gear1-late.png"), rating, RatingColour), 0.005) << "hidden at rest";
        EXPECT_GT(Share(Shot("rating.png"), rating, RatingColour), 0.05) << "the word of the tap";
    }
    {
        SCOPED_TRACE("the stand-in video covers the game with its countdown");
        const Picture video = Shot("video.png");
        const CanvasBox number{0, 160, 200, 200};  // inside the countdown's ring
        EXPECT_GT(Share(video, number, Dark), 0.5) << "a dark picture";
        EXPECT_GT(Share(video, number, White), 0.03) << "the seconds left";
        EXPECT_GT(Share(video, {0, 160, 440, 440}, Orange), 0.1) << "the ring of the time left";
        const CanvasBox doubleIt = Layout("GameOver/DoubleIt");
        EXPECT_GT(Share(Shot("gameover.png"), doubleIt, Green), 0.3);
        EXPECT_LT(Share(video, doubleIt, Green), 0.02) << "the game's buttons are hidden under it";
    }
    {
        SCOPED_TRACE("the leaderboard shows over the menu until the back button closes it");
        const Picture board = Shot("leaderboard.png");
        EXPECT_GT(Share(board, {0, 668, 580, 120}, Yellow), 0.08) << "the title";
        EXPECT_GT(Share(board, {180, 440, 420, 86}, White), 0.03) << "the best score";
        const CanvasBox close{0, -640, 600, 160};
        EXPECT_GT(Share(board, close, Green), 0.4) << "the close button's face";
        EXPECT_GT(Share(board, close, White), 0.03) << "its label";
        const CanvasBox opener = Layout("MainMenu/Leaderboard");
        EXPECT_LT(Share(board, opener, ButtonBlue), 0.05) << "the menu is under it";
        const Picture closed = Shot("leaderboard-closed.png");
        EXPECT_GT(Share(closed, opener, ButtonBlue), 0.4) << "the menu again";
        EXPECT_LT(Share(closed, {0, 0, 700, 500}, PanelBlue), 0.2) << "and no exit question";
    }
    {
        SCOPED_TRACE("F1 shows the debug view over the game: the frame graph's bars, the panel over the menu");
        const Picture debug = Shot("debug.png");
        // Every frame's bars start at the graph's baseline: logic (green) under render (blue).
        const CanvasBox graphFoot{0, 700, 960, 16};
        const auto logicGreen = [](Rgb c) { return std::abs(c.r - 107) < 30 && std::abs(c.g - 217) < 30 && std::abs(c.b - 115) < 30; };
        const auto bar = [&](Rgb c) { return ButtonBlue(c) || logicGreen(c); };
        EXPECT_GT(Share(debug, graphFoot, bar), 0.3);
        EXPECT_LT(Share(Shot("leaderboard-closed.png"), graphFoot, bar), 0.1) << "not there before F1";
        EXPECT_GT(Share(debug, {0, 520, 1000, 800}, Dark), 0.3) << "the view's panel";
    }
}

// A first day with an income of 3,000 coins an hour; the next day the
// offline earnings and the daily reward open together and take turns.
const char* const kNewDay = R"(ads none
store set PassengerAtThisStation0 int 3000
wait 2.5
press PopUpDailyReward/Close
wait 1
quit
clock +1d
start
wait 2.5
dump
screenshot {dir}/offline.png
press PopUpOfflineEarning/Take
wait 1
dump
screenshot {dir}/daily.png
press PopUpDailyReward/Close
wait 1
dump
screenshot {dir}/menu.png
press MainMenu/Settings
wait 1
dump
)";

TEST(ScenarioWindow, PopupsANewDayOpensTogetherAreDrawnInTurnAndTheMenuAnswersAfter) {
    std::string error;
    const auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    const std::string dir = std::string(BRELLOW_TEST_OUTPUT) + "/popups";
    error = PlayScript(kNewDay, dir, {"--clock", "2026-03-10T12:00:00"});
    ASSERT_TRUE(error.empty()) << error;
    std::vector<nlohmann::json> dumps;
    std::ifstream out(dir + "/stdout.txt");
    for (std::string line; std::getline(out, line);) dumps.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_EQ(dumps.size(), 4u);

    // What the window's own layout and hit test say, popup by popup.
    EXPECT_EQ(dumps[0]["popups"], nlohmann::json::array({"PopUpOfflineEarning"}));
    EXPECT_EQ(dumps[0]["popupsDrawn"]["PopUpOfflineEarning"], true);
    EXPECT_EQ(dumps[0]["popupsWaiting"], nlohmann::json::array({"PopUpDailyReward"}));
    EXPECT_EQ(dumps[1]["popups"], nlohmann::json::array({"PopUpDailyReward"}));
    EXPECT_EQ(dumps[1]["popupsDrawn"]["PopUpDailyReward"], true);
    EXPECT_TRUE(dumps[2]["popups"].empty());
    EXPECT_TRUE(dumps[2]["popupsWaiting"].empty());
    EXPECT_EQ(dumps[3]["popups"], nlohmann::json::array({"PopUpSetting"})) << "the menu answers";

    // What the player sees: a panel each time, never a dimmed menu with nothing on it.
    const CanvasBox centre{0, 0, 700, 500};
    const CanvasBox dailyIcon = Layout("PopUpDailyReward/Icon");
    const Picture offline = Shot("offline.png", dir), daily = Shot("daily.png", dir), menu = Shot("menu.png", dir);
    EXPECT_GT(Share(offline, centre, PanelBlue), 0.5) << "the offline earnings' panel";
    EXPECT_LT(Share(offline, dailyIcon, Yellow), 0.05) << "not the daily reward's";
    EXPECT_GT(Share(daily, centre, PanelBlue), 0.5) << "the daily reward's panel";
    EXPECT_GT(Share(daily, dailyIcon, Yellow), 0.2) << "its reward's picture";
    EXPECT_LT(Share(menu, centre, PanelBlue), 0.2) << "no panel left";
    EXPECT_GT(Share(menu, Layout("MainMenu/Play"), Green), 0.4) << "the menu bright, not dimmed";
}

// One short of level 10 and an hour away: the back button asks to quit
// before the offline earnings come, which wait for its answer; the run's
// delivery then reaches the level, whose popup comes over the game over.
const char* const kExitThenLevelUp = R"(ads none
store set PassengerAtThisStation0 int 5119
wait 2.5
press PopUpDailyReward/Close
wait 1
quit
clock +1h
start
wait 0.5
key escape press
wait 2
dump
screenshot {dir}/exit.png
press PopUpExit/No
wait 1
dump
press PopUpOfflineEarning/Take
wait 1
press MainMenu/Play
drive perfect
wait 1.5
dump
press PopUpLevelUp/Claim
wait 1
dump
press GameOver/NoThanks
wait 3
dump
)";

TEST(ScenarioWindow, TheExitQuestionAndTheLevelUpTakeTheirTurnsWithTheOfflineEarningsAndTheGameOver) {
    std::string error;
    const auto display = testing_support::VirtualDisplay::Start(error);
    ASSERT_TRUE(display) << error;
    const std::string dir = std::string(BRELLOW_TEST_OUTPUT) + "/popups-exit-levelup";
    error = PlayScript(kExitThenLevelUp, dir, {"--clock", "2026-03-10T12:00:00"});
    ASSERT_TRUE(error.empty()) << error;
    std::vector<nlohmann::json> dumps;
    std::ifstream out(dir + "/stdout.txt");
    for (std::string line; std::getline(out, line);) dumps.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_EQ(dumps.size(), 5u);
    EXPECT_EQ(dumps[0]["popups"], nlohmann::json::array({"PopUpExit"}));
    EXPECT_EQ(dumps[0]["popupsDrawn"]["PopUpExit"], true);
    EXPECT_EQ(dumps[0]["popupsWaiting"], nlohmann::json::array({"PopUpOfflineEarning"}));
    EXPECT_GT(Share(Shot("exit.png", dir), {0, 0, 700, 400}, PanelBlue), 0.5) << "the exit question's panel";
    EXPECT_EQ(dumps[1]["popups"], nlohmann::json::array({"PopUpOfflineEarning"}));
    EXPECT_EQ(dumps[1]["popupsDrawn"]["PopUpOfflineEarning"], true);
    EXPECT_EQ(dumps[2]["screen"], "GameOver");
    EXPECT_EQ(dumps[2]["popupsDrawn"]["PopUpLevelUp"], true);
    EXPECT_TRUE(dumps[3]["popups"].empty()) << "claimed";
    EXPECT_EQ(dumps[4]["screen"], "MainMenu") << "the game over answered after it";
}

}  // namespace
