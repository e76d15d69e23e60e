/*
 * Evaluates keyed curves by cubic Hermite interpolation between neighbouring keys, holding the end
 * values outside their range.
 */
#include "engine/Curve.h"

#include <cmath>

namespace engine {

// Tangents of 1 match the slope between the keys, so the cubic becomes a straight line.
Curve Curve::Linear01() { return Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
Curve Curve::EaseInOut01() { return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The checks above put time strictly before the last key, so the search always stops inside
    // the array.
    std::size_t i = 1;
    while (keys_[i].time < time) ++i;
    const CurveKey& a = keys_[i - 1];
    const CurveKey& b = keys_[i];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // A key with an infinite tangent makes a step.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float t = (time - a.time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    // Tangents are slopes per unit of time, so they are scaled by the span. EaseInOut01 has flat
    // tangents: at 0.25 just h01 counts, giving 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
