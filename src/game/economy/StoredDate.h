// How a moment is saved as text: the moment in UTC counted in 100-ns ticks
// since 0001-01-01 00:00, the top bit of the signed 64-bit count set to mark
// a local time (a negative count has 2^62 added first), written in decimal,
// so the text begins with a minus sign. Shared by every saved date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brellow {

class StoredDate {
public:
    StoredDate() = delete;

    /// The 64-bit value of a UTC moment (microseconds since 1970-01-01 00:00 UTC);
    /// a moment far outside the years 1 to 9999 is saved as the nearest end.
    [[nodiscard]] static std::int64_t ToBinary(std::int64_t utcMicros);
    /// The UTC moment of a value; empty when it lacks the local-time marker
    /// or lies outside the years 1 to 9999.
    [[nodiscard]] static std::optional<std::int64_t> FromBinary(std::int64_t binary);

    /// The saved text of a UTC moment.
    [[nodiscard]] static std::string Write(std::int64_t utcMicros);
    /// The UTC moment of a saved text; empty when the text is not one.
    [[nodiscard]] static std::optional<std::int64_t> Read(std::string_view text);
};

}  // namespace brellow
