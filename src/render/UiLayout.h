// Where every UI element is on the reference canvas, computed by one walk
// of the enabled canvases (by sortingOrder, then scene order; children after
// their parent, later siblings on top). The UI pass draws from this list and
// the back ends hit-test with it, so a press lands where the element shows.
#pragma once

#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <vector>

namespace render {

/// 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] engine::Vec2 Apply(engine::Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// False (and `out` untouched) when the map squashes to a line (scale 0).
    [[nodiscard]] bool Invert(Affine2& out) const;
    friend Affine2 operator*(const Affine2& p, const Affine2& q);
};

struct UiRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    [[nodiscard]] float width() const { return xMax - xMin; }
    [[nodiscard]] float height() const { return yMax - yMin; }
    [[nodiscard]] bool Contains(engine::Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

/// One drawn or pressable element. Pointers are valid until the scene's next
/// end of frame: rebuild the layout rather than keep them.
struct UiElement {
    const engine::GameObject* object = nullptr;
    UiRect rect;        ///< in the element's own space
    Affine2 toCanvas;   ///< element space to reference-canvas pixels
    const engine::Image* image = nullptr;  ///< enabled Image, or null
    const engine::Text* text = nullptr;    ///< enabled Text, or null
    engine::Button* button = nullptr;      ///< enabled Button, or null
    engine::Toggle* toggle = nullptr;      ///< enabled Toggle, or null
    /// Colour factor of the control state: pressed darker, not interactable faded, a toggle that is off grey.
    engine::Color tint{1, 1, 1, 1};
};

/// What a pointer is over: the Button or Toggle that takes the press, if any.
struct UiHit {
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    const engine::GameObject* target = nullptr;  ///< the topmost element under the point
    [[nodiscard]] bool pressable() const { return button || toggle; }
};

class UiLayout {
public:
    UiLayout();

    /// Recomputes every element from the scene, over its canvasSize. Allocates only when the UI
    /// grows past its largest size so far.
    void Build(const engine::Scene& scene);

    [[nodiscard]] const std::vector<UiElement>& elements() const { return elements_; }
    /// The canvas the last Build laid out (the scene's canvasSize), in reference pixels.
    [[nodiscard]] engine::Vec2 canvas() const { return canvas_; }

    /// The topmost element under `canvasPoint` (reference pixels, origin
    /// bottom left) that takes pointer presses (a Button, a Toggle or an Image that is a raycast target),
    /// and the Button or Toggle on it or its nearest ancestor. A panel
    /// over a button blocks it, as on a phone.
    [[nodiscard]] UiHit HitTest(engine::Vec2 canvasPoint) const;

    /// Reference pixels per world unit of an element's transform position.
    static constexpr float kPixelsPerWorldUnit = 100.0f;
    /// Scale of a pressed button about its centre.
    static constexpr float kPressedScale = 0.97f;
    /// Height of the darker lip under a button face, up and pressed (reference pixels).
    static constexpr float kButtonLip = 12.0f;
    static constexpr float kPressedLip = 4.0f;

private:
    struct CanvasEntry {
        const engine::GameObject* object;
        int sortingOrder;
    };
    void Visit(const engine::GameObject& object, const Affine2& parentToCanvas, const UiRect& parentRect);

    std::vector<CanvasEntry> canvases_;
    std::vector<UiElement> elements_;
    engine::Vec2 canvas_;
};

}  // namespace render
