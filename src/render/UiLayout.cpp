/*
 * Computes where UI elements lie and which of them a press reaches. Build collects the active root
 * canvases in drawing order, and Visit walks down each one, passing on the parent's rectangle and
 * its map to the canvas. An element's rectangle stays unrotated and unscaled in its own space;
 * movement, rotation and scale live in toCanvas. HitTest reads the resulting list from its end, so
 * what is drawn last is asked first, and it sees the elements as the last Build left them.
 */
#include "render/UiLayout.h"

#include <cmath>

namespace render {

using engine::Vec2;

// `out` must be a different object: the fields of this map are still read after the first ones of
// `out` are written.
bool Affine2::Invert(Affine2& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // Uses the inverse just written to undo the offset. For scale 2 and tx 10 it gives scale 0.5
    // and tx -5, which takes 10 back to 0.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

// The product applies q first, then p, so a parent's map goes on the left.
Affine2 operator*(const Affine2& p, const Affine2& q) {
    Affine2 r;
    r.a = p.a * q.a + p.c * q.b;
    r.b = p.b * q.a + p.d * q.b;
    r.c = p.a * q.c + p.c * q.d;
    r.d = p.b * q.c + p.d * q.d;
    r.tx = p.a * q.tx + p.c * q.ty + p.tx;
    r.ty = p.b * q.tx + p.d * q.ty + p.ty;
    return r;
}

namespace {

/// Rotation by `radians` and scale, both about `pivot`.
Affine2 AboutPivot(Vec2 pivot, float radians, float sx, float sy) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    Affine2 m;
    m.a = cs * sx;
    m.b = sn * sx;
    m.c = -sn * sy;
    m.d = cs * sy;
    // The offset that leaves the pivot where it was. With pivot x 50 and scale 0.5, tx is 25: 50
    // stays at 50 and 100 goes to 75.
    m.tx = pivot.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = pivot.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}

template <typename T>
T* Enabled(const engine::GameObject& object) {
    T* c = object.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// Looks at ancestors, not at the object itself, and counts disabled canvases too.
bool UnderCanvas(const engine::GameObject& object) {
    for (const engine::GameObject* p = object.parent(); p; p = p->parent()) {
        if (p->GetComponent<engine::Canvas>()) return true;
    }
    return false;
}

}  // namespace

UiLayout::UiLayout() {
    // Initial room, not a limit.
    canvases_.reserve(16);
    elements_.reserve(512);
}

void UiLayout::Build(const engine::Scene& scene) {
    canvases_.clear();
    elements_.clear();
    for (const auto& object : scene.objects()) {
        if (object->destroyed()) continue;
        const auto* canvas = object->GetComponent<engine::Canvas>();
        // Nested canvases are no roots; Visit reaches them through their parents, and their own
        // sortingOrder is not used.
        if (!canvas || UnderCanvas(*object)) continue;
        if (!canvas->enabled() || !object->activeInHierarchy()) continue;
        // Insertion keeps scene order among equal sorting orders; there are few canvases.
        CanvasEntry entry{object.get(), canvas->sortingOrder};
        canvases_.push_back(entry);
        // The strict comparison stops at an equal order, so the later canvas stays behind the
        // earlier one in the list and is drawn over it.
        for (std::size_t i = canvases_.size() - 1; i > 0 && canvases_[i - 1].sortingOrder > entry.sortingOrder; --i) {
            std::swap(canvases_[i], canvases_[i - 1]);
        }
    }
    canvas_ = scene.canvasSize();
    const UiRect screen{0, 0, canvas_.x, canvas_.y};
    for (const CanvasEntry& entry : canvases_) Visit(*entry.object, Affine2{}, screen);
}

void UiLayout::Visit(const engine::GameObject& object, const Affine2& parentToCanvas, const UiRect& parentRect) {
    UiRect rect = parentRect;
    // The centre of the parent serves as pivot for canvas roots and for objects without a
    // RectTransform, which also take over the parent's rectangle.
    Vec2 pivotPoint{(parentRect.xMin + parentRect.xMax) * 0.5f, (parentRect.yMin + parentRect.yMax) * 0.5f};
    const bool isCanvasRoot = object.GetComponent<engine::Canvas>() && !UnderCanvas(object);
    if (const auto* rt = object.GetComponent<engine::RectTransform>(); rt && !isCanvasRoot) {
        const float pw = parentRect.width(), ph = parentRect.height();
        const float ax0 = parentRect.xMin + rt->anchorMin.x * pw, ax1 = parentRect.xMin + rt->anchorMax.x * pw;
        const float ay0 = parentRect.yMin + rt->anchorMin.y * ph, ay1 = parentRect.yMin + rt->anchorMax.y * ph;
        // With both anchors at one point sizeDelta is the size itself; with anchors apart it is
        // added to the stretch. In a parent from 0 to 1000, anchors 0 and 1 with sizeDelta -40
        // give width 960, and with pivot 0.5 and no offset the rectangle runs from 20 to 980.
        const float w = ax1 - ax0 + rt->sizeDelta.x, h = ay1 - ay0 + rt->sizeDelta.y;
        pivotPoint = {ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x,
                      ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y};
        rect.xMin = pivotPoint.x - w * rt->pivot.x;
        rect.yMin = pivotPoint.y - h * rt->pivot.y;
        rect.xMax = rect.xMin + w;
        rect.yMax = rect.yMin + h;
    }

    Affine2 toCanvas = parentToCanvas;
    const engine::Transform& t = object.transform();
    // A screen's own tweens move its whole surface in reference pixels; an
    // element moved in the world (a floating notice) moves in world units.
    const float pixelsPerUnit = isCanvasRoot ? 1.0f : kPixelsPerWorldUnit;
    Affine2 moved;
    moved.tx = t.localPosition.x * pixelsPerUnit;
    moved.ty = t.localPosition.y * pixelsPerUnit;
    const engine::Quat q = t.localRotation;
    const float angle = 2.0f * std::atan2(q.z, q.w);  // UI elements turn about z only
    // Read from right to left: turn and scale about the pivot, move, then apply the parent's map.
    // The move is therefore itself scaled and turned by the parent.
    toCanvas = toCanvas * moved * AboutPivot(pivotPoint, angle, t.localScale.x, t.localScale.y);

    UiElement element;
    element.object = &object;
    element.image = Enabled<const engine::Image>(object);
    element.text = Enabled<const engine::Text>(object);
    element.button = Enabled<engine::Button>(object);
    element.toggle = Enabled<engine::Toggle>(object);
    if (element.button) {
        // Pressed is tested first and so wins over not interactable.
        if (element.button->pressed) {
            // Pushed down onto its lip, slightly smaller and darker.
            const Vec2 centre{(rect.xMin + rect.xMax) * 0.5f, (rect.yMin + rect.yMax) * 0.5f};
            Affine2 press = AboutPivot(centre, 0, kPressedScale, kPressedScale);
            // Moves the face down by 12 - 4 = 8 pixels in the element's own space. As toCanvas is
            // handed to the children, a label on the button moves with it; the tint is set on this
            // element alone.
            press.ty -= kButtonLip - kPressedLip;
            toCanvas = toCanvas * press;
            element.tint = {0.85f, 0.85f, 0.85f, 1};
        } else if (!element.button->interactable) {
            element.tint = {0.7f, 0.7f, 0.7f, 0.55f};
        }
    } else if (element.toggle && !element.toggle->isOn) {
        element.tint = {0.55f, 0.55f, 0.6f, 1};  // a switch that is off reads as greyed
    }
    element.rect = rect;
    element.toCanvas = toCanvas;
    // Added before its children, which puts them on top. A bare container is not listed, but its
    // rectangle and map still shape what lies below it.
    if (element.image || element.text || element.button || element.toggle) elements_.push_back(element);

    for (const engine::GameObject* child : object.children()) {
        // The object's own flag is enough here: Build checked the root's whole hierarchy, and the
        // walk does not enter inactive children.
        if (!child->activeSelf() || child->destroyed()) continue;
        // A disabled nested canvas hides everything below it.
        if (const auto* nested = child->GetComponent<engine::Canvas>(); nested && !nested->enabled()) continue;
        Visit(*child, toCanvas, rect);
    }
}

UiHit UiLayout::HitTest(Vec2 canvasPoint) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        // Plain text and images that are no raycast target let the press through to what lies
        // beneath.
        const bool takesPresses = it->button || it->toggle || (it->image && it->image->raycastTarget);
        if (!takesPresses) continue;
        Affine2 toLocal;
        // Taking the point into element space lets a plain rectangle test work for turned and
        // scaled elements. One squashed to nothing cannot be hit.
        if (!it->toCanvas.Invert(toLocal) || !it->rect.Contains(toLocal.Apply(canvasPoint))) continue;
        UiHit hit;
        hit.target = it->object;
        // The press goes to the nearest Button or Toggle at or above the target.
        for (const engine::GameObject* o = it->object; o; o = o->parent()) {
            // Whether a button is interactable is not asked: it is still returned, and still
            // covers what is under it. If both controls are on one object, the button wins.
            auto* button = Enabled<engine::Button>(*o);
            auto* toggle = Enabled<engine::Toggle>(*o);
            if (button || toggle) {
                hit.button = button;
                hit.toggle = button ? nullptr : toggle;
                break;
            }
        }
        // Returned even when no control was found, which is how a panel blocks the elements behind
        // it.
        return hit;
    }
    return {};
}

}  // namespace render
