/*
 * Turns the parsed UI data into a UIData and holds the lists of element paths that its layout must
 * cover. LoadUIData reads section by section and reports faults on the node they belong to, with
 * each field's default standing where an optional value is absent. Afterwards the builders query
 * placements through UIData::Layout, which does not report a missing path, so the completeness
 * check during loading is where gaps come to light.
 */
#include "game/screens/UIData.h"

#include <array>

namespace brellow {

namespace {
// The array size must equal the number of entries. Too small does not compile, but too large adds
// empty paths, which the loader would then report as missing from the layout.
constexpr std::array<std::string_view, 42> kPaths = {
    "MainMenu/Play",          "MainMenu/PassengerReached", "MainMenu/TransmissionUpgrade",
    "MainMenu/TransmissionPrice", "MainMenu/TransmissionCoin", "MainMenu/TransmissionStep",
    "MainMenu/PassengerUpgrade", "MainMenu/PassengerUpgradePrice", "MainMenu/PassengerCoin",
    "MainMenu/Title",         "MainMenu/Settings",
    "GamePlay/Speed",         "GamePlay/Distance",         "GamePlay/Gear",
    "GamePlay/CountDown",     "GamePlay/TopSpeed",         "GamePlay/Rating",
    "GamePlay/Gauge",         "GamePlay/GaugeBand",        "GamePlay/Needle",
    "GamePlay/LastGear",      "GamePlay/ShiftCue",
    "GameOver/Title",         "GameOver/NoThanks",         "GameOver/DoubleIt",
    "GameOver/Home",          "GameOver/Retry",            "GameOver/Share",
    "GameOver/Reward",        "GameOver/DoubleReward",     "GameOver/Distance",
    "GameOver/HighScore",     "GameOver/FailImage",
    "PopUpRevive/WatchVideo", "PopUpRevive/Close",         "PopUpRevive/Distance",
    "PopUpRevive/HighScore",  "PopUpRevive/Fill",
    "HUD/Coins",              "HUD/Rate",                  "HUD/Level",
    "HUD/LevelPassengers",
};

// Kept apart from kPaths but checked by the same loop in LoadUIData, and under the same rule about
// its size.
constexpr std::array<std::string_view, 20> kDecorationPaths = {
    "MainMenu/PassengerPriceCoin", "MainMenu/AddedNotice",      "MainMenu/FullNotice",
    "MainMenu/NoCoinsNotice",      "MainMenu/PassengerUpgradeNoCoins", "MainMenu/TransmissionNoCoins",
    "MainMenu/PassengersReachedNotice",
    "GamePlay/GearCaption",        "GamePlay/Hub",              "GamePlay/ShiftCueArrow",
    "GameOver/Panel",              "GameOver/RewardCoin",       "GameOver/DoubleRewardCoin",
    "GameOver/DistanceCaption",    "GameOver/BestCaption",
    "PopUpRevive/Panel",           "PopUpRevive/Question",
    "HUD/CoinsPill",               "HUD/CoinIcon",              "HUD/LevelBadge",
};
}  // namespace

std::span<const std::string_view> ScreenElementPaths() { return kPaths; }

std::span<const std::string_view> DecorationPaths() { return kDecorationPaths; }

// Matches the exact lower-case name and leaves `anchor` untouched when nothing fits. The y axis
// runs upwards: "top" is {0.5, 1} and "bottom" is {0.5, 0}.
bool ParseAnchor(std::string_view name, engine::Vec2& anchor) {
    struct Entry {
        std::string_view name;
        engine::Vec2 anchor;
    };
    static constexpr Entry kAnchors[] = {
        {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
        {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
        {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}},
    };
    for (const Entry& e : kAnchors) {
        if (e.name == name) {
            anchor = e.anchor;
            return true;
        }
    }
    return false;
}

// An unknown path returns one shared static placement, so the reference is always valid. The map's
// std::less<> comparator lets find take the string_view without building a string.
const ElementLayout& UIData::Layout(std::string_view path) const {
    static const ElementLayout kNeutral;
    const auto it = layout.find(path);
    return it == layout.end() ? kNeutral : it->second;
}

UIData LoadUIData(const data::DataNode& root) {
    UIData ui;
    ui.ratingPictures = root.StringArray("ratingPictures", 4);
    // Catches a list that is too long: a fifth name is a fault, not ignored.
    if (ui.ratingPictures.size() > 4) root.Fail("ratingPictures", "exactly 4 sprite names (rating 0 to 3)");
    ui.fadeColor = root.ColorOr("fadeColor", ui.fadeColor);

    for (const auto& [path, node] : root.Members("layout")) {
        ElementLayout element;
        element.position = node.Vec2("position");
        element.size = node.Vec2("size");
        element.fontSize = node.FloatOr("fontSize", element.fontSize, 1.0f, 500.0f);
        // A missing anchor is fine and leaves the element at the centre; only a name that
        // ParseAnchor does not know is a fault.
        if (node.Has("anchor") && !ParseAnchor(node.String("anchor"), element.anchor)) {
            node.Fail("anchor", "one of top-left, top, top-right, left, center, right, bottom-left, bottom, bottom-right");
        }
        // Paths outside both lists are stored as well, without a complaint here.
        ui.layout[path] = element;
    }
    const data::DataNode layout = root.Object("layout");
    for (const auto& paths : {std::span<const std::string_view>(kPaths), std::span<const std::string_view>(kDecorationPaths)}) {
        for (std::string_view path : paths) {
            // The IsObject test keeps a malformed layout section from adding 42 + 20 = 62 separate
            // "missing" faults.
            if (layout.IsObject() && !layout.Has(path)) layout.Fail(path, "{\"position\": [x, y], \"size\": [w, h]} (missing)");
        }
    }
    const data::DataNode frame = root.Object("popupFrame");
    // Filled by position, so the order must follow the declaration of PopupFrame. All three are
    // Vec2, and swapping two would compile unnoticed.
    ui.popupFrame = {frame.Vec2("insetMargin"), frame.Vec2("faceMargin"), frame.Vec2("faceOffset")};
    // A new popupFrame field must be named here too, besides being read above.
    frame.OnlyFields({"insetMargin", "faceMargin", "faceOffset"});
    // The looks come after the layout, so its gaps are reported first.
    for (const data::DataNode& look : root.Array("ratingLooks", 4)) {
        ui.ratingLooks.push_back({look.Color("color"), look.Float("scale", 0.2f, 3.0f)});
    }
    if (ui.ratingLooks.size() > 4) root.Fail("ratingLooks", "exactly 4 looks (rating 0 to 3)");
    const data::DataNode gauge = root.Object("gauge");
    ui.gauge.dial = gauge.Color("dial");
    ui.gauge.track = gauge.Color("track");
    ui.gauge.band = gauge.Color("band");
    ui.gauge.needle = gauge.Color("needle");
    const std::vector<data::DataNode> zones = gauge.Array("zones", GaugeLook::kZones);
    if (zones.size() > static_cast<std::size_t>(GaugeLook::kZones)) gauge.Fail("zones", "exactly 5 colours (four rating bands, the red zone)");
    // Bounded by both counts: a sixth zone cannot write past the array, and a short list leaves
    // the remaining zones at their defaults.
    for (std::size_t i = 0; i < zones.size() && i < static_cast<std::size_t>(GaugeLook::kZones); ++i) ui.gauge.zones[i] = zones[i].Color("color");
    ui.goodShiftsToLearn = root.Object("shiftCue").Int("goodShiftsToLearn", 0, 100);
    return ui;
}

}  // namespace brellow
