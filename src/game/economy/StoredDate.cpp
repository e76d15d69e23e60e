#include "game/economy/StoredDate.h"

#include "engine/WallClock.h"

#include <algorithm>
#include <charconv>

namespace brellow {

namespace {

constexpr std::int64_t kTicksPerMicro = 10;
constexpr std::int64_t kTicksPerDay = 864000000000LL;
constexpr std::int64_t kTicksAt1970 = 621355968000000000LL;  // 0001-01-01 to 1970-01-01
constexpr std::int64_t kMaxTicks = 3155378975999999999LL;    // 9999-12-31 23:59:59.9999999
constexpr std::int64_t kTicksCeiling = 0x4000000000000000LL;
constexpr std::uint64_t kLocalMask = 0x8000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;

// Floor division: moments before 1970 must not round towards it.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::int64_t StoredDate::ToBinary(std::int64_t utcMicros) {
    // Beyond the years 1 to 9999 (and up to a day either side for the zones)
    // the tick count would overflow; such a moment is saved as the nearest end.
    constexpr std::int64_t kMicrosPerDay = kTicksPerDay / kTicksPerMicro;
    utcMicros = std::clamp(utcMicros, engine::WallClock::kEarliestUtcMicros - kMicrosPerDay + 1,
                           engine::WallClock::kLatestUtcMicros + kMicrosPerDay);
    std::int64_t ticks = utcMicros * kTicksPerMicro + kTicksAt1970;
    // A local time just after 0001-01-01 in a zone east of UTC has a negative
    // UTC count; lifting it into the upper half keeps it apart from the marker.
    if (ticks < 0) ticks += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalMask);
}

std::optional<std::int64_t> StoredDate::FromBinary(std::int64_t binary) {
    const auto bits = static_cast<std::uint64_t>(binary);
    if ((bits & kLocalMask) == 0) return std::nullopt;
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    if (ticks < -kTicksPerDay || ticks > kMaxTicks + kTicksPerDay) return std::nullopt;
    return FloorDiv(ticks - kTicksAt1970, kTicksPerMicro);
}

std::string StoredDate::Write(std::int64_t utcMicros) { return std::to_string(ToBinary(utcMicros)); }

std::optional<std::int64_t> StoredDate::Read(std::string_view text) {
    std::int64_t binary = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, binary);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return FromBinary(binary);
}

}  // namespace brellow
