// The one seeded random generator of a game session (xoshiro128**), the same
// sequence on every platform and compiler for a given seed.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);

    /// Uniform fraction in [0, 1).
    [[nodiscard]] float Value();

    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);

    /// Uniform float in [minInclusive, maxInclusive].
    [[nodiscard]] float Range(float minInclusive, float maxInclusive);

    [[nodiscard]] std::uint32_t NextU32();

private:
    std::uint32_t state_[4] = {};
};

}  // namespace engine
