/*
 * Turns the transition data into owned objects and a table from screen name to show and hide
 * slots. LoadTransitions builds the transitions first, because the screens section resolves its
 * names against them. The slots are raw pointers to objects owned by assets_, so they hold only
 * while the library, or the one it was moved into, lives. A fault is reported through the node and
 * loading goes on, so one pass can report several.
 */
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

// Any other word is reported and then read as Left, so loading can go on.
Edge ReadSide(const data::DataNode& node) {
    const std::string side = node.String("side");
    if (side == "Right") return Edge::Right;
    if (side != "Left") node.Fail("side", "\"Left\" or \"Right\"");
    return Edge::Left;
}

Edge ReadDirection(const data::DataNode& node) {
    const std::string direction = node.String("direction");
    if (direction == "Down") return Edge::Down;
    if (direction != "Up") node.Fail("direction", "\"Up\" or \"Down\"");
    return Edge::Up;
}

std::string TypeNames() {
    std::string names;
    for (const TransitionShape& shape : TransitionShapes()) {
        // names is empty only before the first type, so the text reads "one of HorizontalCome,
        // HorizontalComeAndZoom, ...".
        names += names.empty() ? "one of " : ", ";
        names += shape.type;
    }
    return names;
}

std::unique_ptr<UITransition> MakeTransition(const std::string& type, const data::DataNode& node) {
    const TransitionShape* shape = FindTransitionShape(type);
    if (!shape) {
        node.Fail("type", TypeNames());
        return nullptr;
    }
    // A shape that does not slide keeps this placeholder; the data needs no side or direction for
    // it.
    Edge edge = Edge::Left;
    if (shape->slide == Slide::Horizontal) edge = ReadSide(node);
    if (shape->slide == Slide::Vertical) edge = ReadDirection(node);
    // The class carries the kind: LoadTransitions later tells show from hide by dynamic_cast.
    if (shape->hides) return std::make_unique<HideTransition>(*shape, edge);
    return std::make_unique<ShowTransition>(*shape, edge);
}

}  // namespace

std::span<const std::string_view> UIScreenNames() { return kScreenNames; }

ScreenTransitions TransitionLibrary::For(std::string_view screen) const {
    const auto it = screens_.find(screen);
    return it == screens_.end() ? ScreenTransitions{} : it->second;
}

TransitionLibrary LoadTransitions(const data::DataNode& root, std::span<const std::string_view> required) {
    TransitionLibrary library;
    std::map<std::string, UITransition*, std::less<>> byName;
    for (const auto& [name, node] : root.Members("transitions")) {
        std::unique_ptr<UITransition> transition = MakeTransition(node.String("type"), node);
        if (!transition) continue;
        transition->animationTime = node.Float("animationTime", 0.0f, 60.0f);
        transition->animationCurve = node.Curve("animationCurve");
        // Taken before the move empties `transition`. The object itself stays put when assets_
        // grows, so the pointer remains valid.
        byName[name] = transition.get();
        library.assets_.push_back(std::move(transition));
    }

    for (const auto& [screen, node] : root.Members("screens")) {
        ScreenTransitions slots;
        const std::string show = node.String("show", true);
        if (!show.empty()) {
            const auto it = byName.find(show);
            // A show slot that names a ScaleDown transition fails the cast and is reported just
            // like an unknown name.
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
        // Without a screens object the names are skipped, not reported missing one by one.
        if (screens.IsObject() && !screens.Has(name)) screens.Fail(name, "an entry {\"show\": ..., \"hide\": ...} (missing)");
    }
    return library;
}

}  // namespace brellow
