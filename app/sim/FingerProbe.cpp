/*
 * Finds UI elements by path and works out whether a press at an element's drawn centre would reach
 * it. Build has to run before Locate or Drawn, since both read the layout it makes, and again once
 * the scene has changed. Locate asks the layout's hit test what takes the press and names an
 * obstacle through PathOf. Drawn instead compares visible elements in layout order, whether or not
 * they take presses.
 */
#include "sim/FingerProbe.h"

#include "debug/DebugView.h"
#include "game/scene/Game.h"
#include "platform/services/LeaderboardOverlay.h"
#include "platform/services/VideoOverlay.h"

#include "engine/Ui.h"

namespace sim {

bool IsViewPath(std::string_view path) {
    for (const std::string_view view :
         {platform::VideoOverlay::kName, platform::LeaderboardOverlay::kName, debug::DebugView::kName}) {
        // The slash must follow the view's name, so neither the bare name nor a longer name that
        // starts with it matches. The size test comes first and keeps the index in range.
        if (path.size() > view.size() && path.starts_with(view) && path[view.size()] == '/') return true;
    }
    return false;
}

engine::GameObject* FindElement(brellow::Game& game, std::string_view path) {
    // Contract elements win. Any other scene path gives null, even where the scene holds such an
    // object.
    if (engine::GameObject* element = game.FindElement(path)) return element;
    return IsViewPath(path) ? game.scene().Find(path) : nullptr;
}

namespace {

bool OnScreen(engine::Vec2 p, engine::Vec2 canvas) { return p.x >= 0 && p.x <= canvas.x && p.y >= 0 && p.y <= canvas.y; }

engine::Vec2 CentreOf(const render::UiElement& e) {
    return e.toCanvas.Apply({(e.rect.xMin + e.rect.xMax) * 0.5f, (e.rect.yMin + e.rect.yMax) * 0.5f});
}

bool Contains(const render::UiElement& e, engine::Vec2 point) {
    render::Affine2 toLocal;
    // A transform that cannot be inverted contains no point, and the && keeps toLocal from being
    // read in that case.
    return e.toCanvas.Invert(toLocal) && e.rect.Contains(toLocal.Apply(point));
}

/// Whether the element puts anything visible on screen.
bool Visible(const render::UiElement& e) {
    if (e.rect.width() <= 0 || e.rect.height() <= 0) return false;
    // Alphas multiply, so a tint of 0 hides an opaque image. The fill amount counts only for an
    // image with a fill method.
    const bool image = e.image && e.image->color.a * e.tint.a > 0 && (e.image->fillMethod == engine::FillMethod::None ||
                                                                      e.image->fillAmount > 0);
    const bool text = e.text && !e.text->text.empty() && e.text->color.a > 0;
    return image || text;
}

// An object counts as within itself; null is within nothing.
bool Within(const engine::GameObject* object, const engine::GameObject& ancestor) {
    for (; object; object = object->parent()) {
        if (object == &ancestor) return true;
    }
    return false;
}

}  // namespace

const render::UiElement* FingerProbe::ElementOf(const engine::GameObject& object) const {
    for (const render::UiElement& e : layout_.elements()) {
        if (e.object == &object) return &e;
    }
    return nullptr;
}

Landing FingerProbe::Locate(const engine::GameObject& element) const {
    Landing landing;
    const render::UiElement* drawn = ElementOf(element);
    if (!drawn) {
        landing.obstacle = "not shown";
        return landing;
    }
    landing.at = CentreOf(*drawn);
    if (!OnScreen(landing.at, layout_.canvas())) {
        landing.obstacle = "off screen";
        return landing;
    }
    const render::UiHit hit = layout_.HitTest(landing.at);
    const engine::Component* taker = hit.button ? static_cast<const engine::Component*>(hit.button) : hit.toggle;
    // The owner of the button or toggle is compared, not the hit target, which may be another
    // object.
    if (taker && &taker->gameObject() == &element) {
        landing.reached = true;
    } else if (hit.target) {
        landing.obstacle = "covered by " + PathOf(*hit.target);
    } else {
        landing.obstacle = "not shown (drawn with no size)";
    }
    return landing;
}

bool FingerProbe::Drawn(const engine::GameObject& root) const {
    // Child 0 is the still backdrop; what the player reads is the content.
    const auto& children = root.children();
    // With fewer than two children there is no separate content, so the root itself is searched.
    const engine::GameObject& content = children.size() > 1 ? *children[1] : root;
    const auto& elements = layout_.elements();
    for (auto it = elements.begin(); it != elements.end(); ++it) {
        if (!Within(it->object, content) || !Visible(*it)) continue;
        const engine::Vec2 centre = CentreOf(*it);
        if (!OnScreen(centre, layout_.canvas()) || !Contains(*it, centre)) continue;
        // Drawn when nothing visible of another surface lies over its centre.
        bool covered = false;
        // Later elements lie above earlier ones, so only those after this one can cover it.
        // Elements of the same root never count as cover.
        for (auto above = it + 1; above != elements.end() && !covered; ++above) {
            covered = !Within(above->object, root) && Visible(*above) && Contains(*above, centre);
        }
        if (!covered) return true;
    }
    return false;
}

std::string FingerProbe::PathOf(const engine::GameObject& object) const {
    // Climbing outwards from the object makes its nearest registered ancestor win, whatever the
    // order of the registered elements.
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        for (const auto& [path, registered] : game_.elements()) {
            if (registered == o) return path;
        }
    }
    std::string path = object.name();
    for (const engine::GameObject* o = object.parent(); o; o = o->parent()) path = o->name() + "/" + path;
    return path;
}

}  // namespace sim
