/*
 * Polls the data folder for changed .json files and feeds a whole fresh load into the running
 * game, with a notice of the result. EarlyUpdate drives it: ChangedFiles compares each file with
 * its stored stamp, the names gather in unapplied_, and Reload either hands them to the game or
 * shows the errors. Names leave unapplied_ only after a load without errors. Bus figures that have
 * to wait are tried again at later polls through busPending_.
 */
#include "debug/DataWatch.h"

#include "game/scene/Game.h"
#include "platform/services/OverlayKit.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <algorithm>
#include <system_error>

namespace debug {

namespace {

namespace overlay = platform::overlay;

constexpr double kPollSeconds = 0.25;
constexpr double kNoticeSeconds = 6;
constexpr engine::Color kErrorPanel{0.55f, 0.08f, 0.08f, 0.92f};
constexpr engine::Color kNoticePanel{0.06f, 0.2f, 0.32f, 0.9f};

// Puts the heading before each line and a line break between lines: "now: " with a and b gives
// "now: a" over "now: b". An empty list gives an empty text, which Reload tests to leave out the
// "later: " part.
std::string Lines(const char* heading, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(text.empty() ? "" : "\n").append(heading).append(line);
    return text;
}

}  // namespace

DataWatch& DataWatch::AddTo(brellow::Game& game, std::string dataDirectory) {
    engine::Scene& scene = game.scene();
    engine::GameObject& root = scene.CreateObject(std::string(kName));
    // Above the debug view: a broken file is the first thing to see.
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = overlay::kSortingOrder + 2;
    canvas.SetEnabled(false);
    engine::GameObject& notice = overlay::Element(scene, root, "Notice", {0, -800}, {1060, 280});
    DataWatch& watch = root.AddComponent<DataWatch>();
    watch.panel_ = &overlay::Panel(notice, kNoticePanel, 18);
    watch.panel_->raycastTarget = false;
    watch.text_ = &overlay::Label(overlay::Element(scene, notice, "Text", {0, 0}, {1020, 250}), "", 26, {1, 1, 1, 1},
                                  engine::TextAlignment::Left);
    watch.game_ = &game;
    watch.directory_ = std::move(dataDirectory);
    watch.canvas_ = &canvas;
    (void)watch.ChangedFiles();  // what is there now is what the game loaded
    return watch;
}

const std::string& DataWatch::notice() const { return text_->text; }

void DataWatch::EarlyUpdate(double frameSeconds) {
    // Only a positive noticeLeft_ counts down, so a notice shown with 0 seconds, as errors are,
    // stays until another Show replaces it.
    if (noticeLeft_ > 0 && (noticeLeft_ -= frameSeconds) <= 0) canvas_->SetEnabled(false);
    if ((untilPoll_ -= frameSeconds) > 0) return;
    untilPoll_ = kPollSeconds;
    // Tried once a poll and only while figures wait. It comes before the file check, so a reload
    // in the same poll puts its own notice over this one.
    if (busPending_ && game_->RefreshBusFigures()) {
        busPending_ = false;
        Show("buses.json: the run ended, the bus has its edited figures", false, kNoticeSeconds);
    }
    std::vector<std::string> changed = ChangedFiles();
    if (changed.empty()) return;
    for (std::string& file : changed) {
        if (std::find(unapplied_.begin(), unapplied_.end(), file) == unapplied_.end()) unapplied_.push_back(std::move(file));
    }
    Reload();
}

std::vector<std::string> DataWatch::ChangedFiles() {
    std::vector<std::string> changed;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
        if (entry.path().extension() != ".json") continue;
        std::error_code fault;
        const Stamp stamp{entry.last_write_time(fault), entry.file_size(fault)};
        if (fault) continue;  // caught mid-save: the next look sees it whole
        const std::string name = entry.path().filename().string();
        auto [it, added] = stamps_.try_emplace(name, stamp);
        // A new name, or another time or size, is a change. The stamp is stored at once, so an
        // edit is reported by one poll even if the load then fails.
        if (added || it->second != stamp) {
            it->second = stamp;
            changed.push_back(name);
        }
    }
    std::sort(changed.begin(), changed.end());
    return changed;
}

void DataWatch::Reload() {
    brellow::data::DataErrors errors;
    brellow::GameData fresh = brellow::LoadGameData(directory_, errors);
    if (!errors.empty()) {
        // The game plays on with the data it has.
        std::string report = errors.Report();
        while (!report.empty() && report.back() == '\n') report.pop_back();
        Show("The edited data has errors; the game keeps the data it has:\n" + report, true, 0);
        // unapplied_ stays as it is: if ui.json breaks and road.json is edited before the repair,
        // the load that succeeds passes both names on.
        return;
    }
    const brellow::LiveDataReport report = game_->ApplyLiveData(std::move(fresh), unapplied_);
    unapplied_.clear();
    busPending_ = busPending_ || report.busWaits;  // a later edit of another file leaves it waiting
    std::string text = Lines("now: ", report.applied);
    const std::string later = Lines("later: ", report.waiting);
    if (!later.empty()) text.append(text.empty() ? "" : "\n").append(later);
    Show(text, false, kNoticeSeconds);
}

void DataWatch::Show(const std::string& text, bool error, double seconds) {
    text_->SetText(text);
    panel_->color = error ? kErrorPanel : kNoticePanel;
    noticeLeft_ = seconds;
    canvas_->SetEnabled(true);
}

}  // namespace debug
