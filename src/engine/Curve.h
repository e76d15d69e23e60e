// A keyed curve with Hermite tangents (designer data: the brake curve, the
// transition curves). Outside its keys it holds the first or last value.
#pragma once

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope arriving at the key
    float outTangent = 0;  ///< slope leaving the key
};

class Curve {
public:
    Curve() = default;
    /// Keys must be sorted by time.
    explicit Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}

    /// A straight line from (0, 0) to (1, 1).
    [[nodiscard]] static Curve Linear01();
    /// Smooth from (0, 0) to (1, 1) with flat ends.
    [[nodiscard]] static Curve EaseInOut01();

    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<CurveKey>& keys() const { return keys_; }
    [[nodiscard]] bool empty() const { return keys_.empty(); }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
