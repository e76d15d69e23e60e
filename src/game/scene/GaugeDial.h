// The RPM gauge as the player reads it: a dark dial, its zones drawn from
// the very constants that rate a tap (the four rating bands, then the red
// zone), the band that fills along them and a needle that points at the
// band's end.
#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace brellow {

class ScreenFactory;
struct GaugeLook;

/// Where a rating zone lies on the band, as fill amounts.
struct GaugeZone {
    float from = 0;
    float to = 0;
};

/// Zone `index` (0..3 the rating bands, 4 the red zone) in band fill, up to the band's reach.
[[nodiscard]] GaugeZone GaugeZoneOf(int index);

/// The turn (degrees, counter-clockwise) that centres the band's range on
/// the top of the dial.
[[nodiscard]] float GaugeDialTurn();

/// The turn under the needle (degrees, counter-clockwise) that makes a
/// needle swept by the gauge's targetAngle point at the band's end.
[[nodiscard]] float GaugeNeedleTurn();

struct GaugeDial {
    engine::Image* band = nullptr;
    engine::GameObject* needle = nullptr;
};

/// Builds the dial under `gauge` (the GamePlay/Gauge image, turned into the dial face).
GaugeDial BuildGaugeDial(ScreenFactory& f, engine::Image& gauge, const GaugeLook& look);

}  // namespace brellow
