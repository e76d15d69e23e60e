#include "game/screens/UIData.h"

#include <array>

namespace brellow {

namespace {
constexpr std::array<std::string_view, 41> kPaths = {
    "MainMenu/Play",          "MainMenu/PassengerReached", "MainMenu/TransmissionUpgrade",
    "MainMenu/TransmissionPrice", "MainMenu/TransmissionCoin", "MainMenu/TransmissionStep",
    "MainMenu/PassengerUpgrade", "MainMenu/PassengerUpgradePrice", "MainMenu/PassengerCoin",
    "MainMenu/Title",         "MainMenu/Settings",
    "GamePlay/Speed",         "GamePlay/Distance",         "GamePlay/Gear",
    "GamePlay/CountDown",     "GamePlay/TopSpeed",         "GamePlay/Rating",
    "GamePlay/Gauge",         "GamePlay/GaugeBand",        "GamePlay/Needle",
    "GamePlay/LastGear",
    "GameOver/Title",         "GameOver/NoThanks",         "GameOver/DoubleIt",
    "GameOver/Home",          "GameOver/Retry",            "GameOver/Share",
    "GameOver/Reward",        "GameOver/DoubleReward",     "GameOver/Distance",
    "GameOver/HighScore",     "GameOver/FailImage",
    "PopUpRevive/WatchVideo", "PopUpRevive/Close",         "PopUpRevive/Distance",
    "PopUpRevive/HighScore",  "PopUpRevive/Fill",
    "HUD/Coins",              "HUD/Rate",                  "HUD/Level",
    "HUD/LevelPassengers",
};
}  // namespace

std::span<const std::string_view> ScreenElementPaths() { return kPaths; }

const ElementLayout& UIData::Layout(std::string_view path) const {
    static const ElementLayout kNeutral;
    const auto it = layout.find(path);
    return it == layout.end() ? kNeutral : it->second;
}

UIData LoadUIData(const data::DataNode& root) {
    UIData ui;
    ui.ratingPictures = root.StringArray("ratingPictures", 4);
    if (ui.ratingPictures.size() > 4) root.Fail("ratingPictures", "exactly 4 sprite names (rating 0 to 3)");
    ui.fadeColor = root.ColorOr("fadeColor", ui.fadeColor);

    for (const auto& [path, node] : root.Members("layout")) {
        ElementLayout element;
        element.position = node.Vec2("position");
        element.size = node.Vec2("size");
        element.fontSize = node.FloatOr("fontSize", element.fontSize, 1.0f, 500.0f);
        ui.layout[path] = element;
    }
    const data::DataNode layout = root.Object("layout");
    for (std::string_view path : kPaths) {
        if (layout.IsObject() && !layout.Has(path)) layout.Fail(path, "{\"position\": [x, y], \"size\": [w, h]} (missing)");
    }
    return ui;
}

}  // namespace brellow
