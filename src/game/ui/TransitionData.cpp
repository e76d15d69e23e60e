#include "game/ui/TransitionData.h"

#include "game/ui/UITransitions.h"

#include <array>
#include <string>

namespace brellow {

namespace {

constexpr std::array<std::string_view, 12> kScreenNames = {
    "MainMenu",         "GamePlay",           "GameOver",            "PopUpBusShop",
    "PopUpDailyReward", "PopUpExit",          "PopUpLevelUp",        "PopUpNotEnoughCoin",
    "PopUpOfflineEarning", "PopUpRevive",     "PopUpSetting",        "PopUpUpdate",
};

HorizontalAnim ReadSide(const data::DataNode& node) {
    const std::string side = node.String("side");
    if (side == "Right") return HorizontalAnim::Right;
    if (side != "Left") node.Fail("side", "\"Left\" or \"Right\"");
    return HorizontalAnim::Left;
}

VerticalAnim ReadDirection(const data::DataNode& node) {
    const std::string direction = node.String("direction");
    if (direction == "Down") return VerticalAnim::Down;
    if (direction != "Up") node.Fail("direction", "\"Up\" or \"Down\"");
    return VerticalAnim::Up;
}

template <typename T>
std::unique_ptr<UITransition> WithSide(const data::DataNode& node) {
    auto t = std::make_unique<T>();
    t->side = ReadSide(node);
    return t;
}

template <typename T>
std::unique_ptr<UITransition> WithDirection(const data::DataNode& node) {
    auto t = std::make_unique<T>();
    t->direction = ReadDirection(node);
    return t;
}

std::unique_ptr<UITransition> MakeTransition(const std::string& type, const data::DataNode& node) {
    if (type == "HorizontalCome") return WithSide<HorizontalCome>(node);
    if (type == "HorizontalComeAndZoom") return WithSide<HorizontalComeAndZoom>(node);
    if (type == "ScaleUp") return std::make_unique<ScaleUp>();
    if (type == "VerticalCome") return WithDirection<VerticalCome>(node);
    if (type == "HorizontalGo") return WithSide<HorizontalGo>(node);
    if (type == "HorizontalGoAndZoom") return WithSide<HorizontalGoAndZoom>(node);
    if (type == "ScaleDown") return std::make_unique<ScaleDown>();
    if (type == "VerticalGo") return WithDirection<VerticalGo>(node);
    node.Fail("type",
              "one of HorizontalCome, HorizontalComeAndZoom, ScaleUp, VerticalCome, HorizontalGo, "
              "HorizontalGoAndZoom, ScaleDown, VerticalGo");
    return nullptr;
}

}  // namespace

std::span<const std::string_view> UIScreenNames() { return kScreenNames; }

ScreenTransitions TransitionLibrary::For(std::string_view screen) const {
    const auto it = screens_.find(screen);
    return it == screens_.end() ? ScreenTransitions{} : it->second;
}

TransitionLibrary LoadTransitions(const data::DataNode& root, std::span<const std::string_view> required,
                                  DisplaySize display) {
    TransitionLibrary library;
    std::map<std::string, UITransition*, std::less<>> byName;
    for (const auto& [name, node] : root.Members("transitions")) {
        std::unique_ptr<UITransition> transition = MakeTransition(node.String("type"), node);
        if (!transition) continue;
        transition->animationTime = node.Float("animationTime", 0.0f, 60.0f);
        transition->animationCurve = node.Curve("animationCurve");
        transition->OnEnable(display);
        byName[name] = transition.get();
        library.assets_.push_back(std::move(transition));
    }

    for (const auto& [screen, node] : root.Members("screens")) {
        ScreenTransitions slots;
        const std::string show = node.String("show", true);
        if (!show.empty()) {
            const auto it = byName.find(show);
            slots.show = it == byName.end() ? nullptr : dynamic_cast<UIShowAnimation*>(it->second);
            if (!slots.show) node.Fail("show", "\"\" or the name of a show transition in \"transitions\" (not \"" + show + "\")");
        }
        const std::string hide = node.String("hide", true);
        if (!hide.empty()) {
            const auto it = byName.find(hide);
            slots.hide = it == byName.end() ? nullptr : dynamic_cast<UIHideAnimation*>(it->second);
            if (!slots.hide) node.Fail("hide", "\"\" or the name of a hide transition in \"transitions\" (not \"" + hide + "\")");
        }
        library.screens_[screen] = slots;
    }

    const data::DataNode screens = root.Object("screens");
    for (std::string_view name : required) {
        if (screens.IsObject() && !screens.Has(name)) screens.Fail(name, "an entry {\"show\": ..., \"hide\": ...} (missing)");
    }
    return library;
}

}  // namespace brellow
