// The coin and date texts on any input: the first 8 bytes as a double go
// through the coin label forms, the rest as text through the saved-number
// readers and the stored date form. Never a crash, an overflow (UBSan) or a
// date that does not read back.
#include "game/core/NumberFormat.h"
#include "game/economy/StoredDate.h"

#include "engine/WallClock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const brellow::NumberFormat format;
    if (size >= 8) {
        double number = 0;
        std::memcpy(&number, data, sizeof number);
        std::string label;
        format.Format(number, label);
        (void)format.RemoveDecimals(number);
        std::int64_t micros = 0;
        std::memcpy(&micros, data, sizeof micros);
        const std::string stored = brellow::StoredDate::Write(micros);
        const bool inRange = micros >= engine::WallClock::kEarliestUtcMicros && micros <= engine::WallClock::kLatestUtcMicros;
        if (inRange && brellow::StoredDate::Read(stored) != micros) std::abort();
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A saved coin text: cut at its point, then shown if it is digits (the purse's own check).
    const std::string whole = format.RoundOffDecimal(text);
    const std::string_view digits = !whole.empty() && whole[0] == '-' ? std::string_view(whole).substr(1) : whole;
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos) {
        (void)format.FormatNumberString(whole);
    }
    (void)format.GetSuffixForNumber(text);
    (void)brellow::StoredDate::Read(text);
    return 0;
}
