// The rules of a run that several parts of the game read, each in one place:
// the RPM gauge's red zone and fill maps, the rating bands of a shift tap
// and their bonus coins, and the speedometer's unit. The headless runner's
// drive policies read the same figures, so a policy can never aim at a
// threshold the game no longer uses.
#pragma once

#include <cstddef>
#include <cstdio>

namespace brellow::driving {

/// The band's fill above which the gauge is in its red zone (a late shift).
inline constexpr float kRedZoneFill = 0.59f;
/// The band's fill at rest, before a run and after it.
inline constexpr float kRestFill = 0.03f;

/// The band over the whole range while the bus accelerates; `progress` 0..1 of the target speed.
[[nodiscard]] constexpr float FillOverRange(float progress) { return progress * 0.62f + 0.03f; }
/// The band over the gear just engaged while it boosts; `progress` 0..1 through the gear.
[[nodiscard]] constexpr float FillOverGear(float progress) { return progress * 0.36f + 0.29f; }

/// A tap's score: the band's fill in percent of the red zone's start (100 at its edge).
[[nodiscard]] constexpr float TapScore(float fill) { return fill / kRedZoneFill * 100.0f; }

/// What a tap earns: the rating picture (0..3) and the bonus coins it adds.
struct TapRating {
    int picture = 0;
    int bonus = 0;
};

/// The rating bands by their top score; each band includes its top bound.
/// Above the last band (in the red zone) a tap earns nothing.
struct RatingBand {
    float topScore;
    TapRating rating;
};
inline constexpr RatingBand kRatingBands[] = {{52, {0, 0}}, {85, {1, 10}}, {95, {2, 25}}, {100, {3, 50}}};
inline constexpr std::size_t kRatingPictures = 4;

[[nodiscard]] constexpr TapRating RateTap(float score) {
    for (const RatingBand& band : kRatingBands) {
        if (score <= band.topScore) return band.rating;
    }
    return {};
}

/// The speedometer shows speed values in MPH, two to a unit.
inline constexpr int kMphPerSpeedUnit = 2;
[[nodiscard]] constexpr int ToMph(int speedValue) { return speedValue * kMphPerSpeedUnit; }

/// Writes "114 MPH" for a speed value into `buffer`; returns the length written.
template <std::size_t N>
int WriteMph(char (&buffer)[N], int speedValue) {
    return std::snprintf(buffer, N, "%d MPH", ToMph(speedValue));
}

}  // namespace brellow::driving
