#include "game/scene/GaugeDial.h"

#include "game/driving/DrivingRules.h"
#include "game/scene/RunScreensBuilder.h"
#include "game/screens/UIData.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Ui.h"

#include <string>

namespace brellow {

namespace {

constexpr float kFullTurn = 360.0f;
// The band's reach: its fill at the start and the top of either range.
constexpr float kBandStart = driving::FillOverRange(0);
constexpr float kMaxFill = driving::FillOverRange(1);
static_assert(driving::FillOverGear(1) == kMaxFill, "both ranges end at the same fill");

engine::GameObject& Frame(ScreenFactory& f, engine::GameObject& parent, const char* name, engine::Vec2 size, float turn) {
    engine::GameObject& frame = f.scene().CreateObject(name, &parent);
    frame.AddComponent<engine::RectTransform>().sizeDelta = size;
    frame.transform().SetLocalEulerAngles({0, 0, turn});
    return frame;
}

/// A ring sprite showing only [from, to] of its turn: turned so its radial fill starts at `from`.
void Arc(ScreenFactory& f, engine::GameObject& parent, std::string name, std::string_view sprite, engine::Vec2 size,
         GaugeZone zone, engine::Color color) {
    ElementLayout centred;
    centred.size = size;
    engine::Image& arc = f.DecorAt(parent, std::move(name), centred, sprite, color);
    arc.fillMethod = engine::FillMethod::Radial360;
    arc.fillAmount = zone.to - zone.from;
    // The fill runs clockwise from the bottom; a negative turn is clockwise too.
    arc.gameObject().transform().SetLocalEulerAngles({0, 0, -zone.from * kFullTurn});
}

}  // namespace

GaugeZone GaugeZoneOf(int index) {
    // A band's top score back into fill: the score is the fill in percent of the red zone's start.
    const auto top = [](int band) { return driving::kRedZoneFill * driving::kRatingBands[band].topScore / 100.0f; };
    if (index <= 0) return {0, top(0)};
    if (index >= GaugeLook::kZones - 1) return {driving::kRedZoneFill, kMaxFill};
    return {top(index - 1), top(index)};
}

float GaugeDialTurn() { return -(0.5f - kMaxFill * 0.5f) * kFullTurn; }

float GaugeNeedleTurn() {
    // The needle points up at 0 (half a turn from the fill's start at the
    // bottom) and the gauge turns it clockwise by currentAngle x targetAngle,
    // while the band's end lies at FillOverRange(currentAngle) of a turn: with
    // targetAngle = (kMaxFill - kBandStart) of a turn (road.json), this turn
    // lines them up.
    return kFullTurn * 0.5f - kBandStart * kFullTurn;
}

GaugeDial BuildGaugeDial(ScreenFactory& f, engine::Image& gauge, const GaugeLook& look) {
    gauge.sprite = "circle";
    gauge.color = look.dial;
    engine::GameObject& face = gauge.gameObject();
    const engine::Vec2 size = face.GetComponent<engine::RectTransform>()->sizeDelta;
    engine::GameObject& dial = Frame(f, face, "Dial", size, GaugeDialTurn());

    const engine::Vec2 bandSize = f.ui().Layout("GamePlay/GaugeBand").size;
    Arc(f, dial, "Track", "ring", bandSize, {0, kMaxFill}, look.track);
    for (int zone = 0; zone < GaugeLook::kZones; ++zone) {
        Arc(f, dial, "Zone" + std::to_string(zone), "arc", size * 1.04f, GaugeZoneOf(zone), look.zones[zone]);
    }

    GaugeDial out;
    out.band = &f.Picture(dial, "GamePlay/GaugeBand");
    out.band->sprite = "ring";
    out.band->color = look.band;
    out.band->fillMethod = engine::FillMethod::Radial360;
    out.band->fillAmount = driving::kRestFill;

    engine::GameObject& sweep = Frame(f, dial, "NeedleTurn", size, GaugeNeedleTurn());
    engine::Image& needle = f.Picture(sweep, "GamePlay/Needle");
    needle.sprite = "needle";
    needle.color = look.needle;
    // Turned about its heel at the dial's centre, so only its tip points.
    auto& rect = *needle.gameObject().GetComponent<engine::RectTransform>();
    rect.pivot = {0.5f, rect.sizeDelta.x * 0.5f / rect.sizeDelta.y};
    out.needle = &needle.gameObject();
    return out;
}

}  // namespace brellow
