/*
 * Limits each saved number to a range worked out from the loaded bus and station data. Whole
 * numbers go through ClampInt, while the coins are stored as text and get their own check in
 * ClampCoins. Both write to the store only when a value has to change, so a second pass over
 * corrected values stays silent.
 */
#include "game/scene/SavedValueRanges.h"

#include "game/core/EncryptedPrefs.h"
#include "game/economy/DailyReward.h"
#include "game/scene/GameData.h"

#include "engine/Log.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>

namespace brellow {

namespace {

void ClampInt(const std::string& key, int min, int max) {
    // An absent value, or one failing its check, reads as its default (0): nothing to clamp.
    if (!EncryptedPrefs::HasKey(key)) return;
    const int saved = EncryptedPrefs::GetInt(key, 0);
    const int clamped = std::clamp(saved, min, max);
    if (clamped == saved) return;
    engine::Log::Warning("saved \"" + key + "\" = " + std::to_string(saved) + " is outside " + std::to_string(min) +
                         " to " + std::to_string(max) + "; it is read as " + std::to_string(clamped));
    EncryptedPrefs::SetInt(key, clamped);
}

// Only the lower bound is enforced: "-5" becomes "0", while a large amount stays. Empty text or
// "12abc" fails the full-length parse and is left untouched.
void ClampCoins() {
    constexpr const char* kKey = "AmountOfCoins";
    const std::string text = EncryptedPrefs::GetString(kKey);
    double coins = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), coins);
    // Text that is no number is the purse's own warning to give.
    if (ec != std::errc() || end != text.data() + text.size() || coins >= 0.0) return;
    engine::Log::Warning(std::string("saved \"") + kKey + "\" = " + text + " is below 0; it is read as 0");
    EncryptedPrefs::SetString(kKey, "0");
}

std::string Numbered(const char* name, std::size_t number) { return name + std::to_string(number); }

}  // namespace

void ClampSavedValues(const GameData& data) {
    const std::vector<BusModelData>& buses = data.driving.buses;
    // Counted as at least 1 so the ceiling's division below never divides by zero, even with no
    // stations and no buses.
    const std::size_t stations = std::max<std::size_t>(data.stations.stations.size(), 1);
    // Large enough for any real play, small enough that the passengers of
    // every station and bus together, and a run's on top, stay within an int.
    const int countCeiling = static_cast<int>(INT_MAX / 4 / (stations + buses.size()));
    const int lastBus = static_cast<int>(buses.size()) - 1;

    int mostPassengers = 0;
    for (std::size_t i = 0; i < buses.size(); ++i) {
        const Vehicles& bus = buses[i].figures;
        mostPassengers = std::max(mostPassengers, bus.maxPassengerLimit);
        // A rate of 0 or less would break the division below, so it counts as 1.
        const int rate = std::max(bus.passengerUpgradeRate, 1);
        ClampInt(Numbered("transmissionUpgrade", i), 0, std::max(bus.maxNumberOfGears - bus.numberOfGears, 0));
        // Rounds up so a last, partial step still counts: from 10 seats to 25 at 10 a step gives
        // (15 + 9) / 10 = 2 steps.
        ClampInt(Numbered("upgradedPassengerLimit", i), 0,
                 std::max((bus.maxPassengerLimit - bus.passengerLimit + rate - 1) / rate, 0));
        // With 10 stations and 5 buses the ceiling is 536870911 / 15 = 35791394, so all fifteen
        // counts together stay within a quarter of INT_MAX.
        ClampInt(Numbered("PassengerTraveled", i), 0, countCeiling);
        ClampInt(Numbered("ItemNumber", i), 0, 1);
    }
    // With no buses lastBus is -1; std::clamp needs min <= max, hence the floor of 0.
    ClampInt("SelectedItem", 0, std::max(lastBus, 0));
    ClampInt("BusNumber", 0, std::max(lastBus, 0));
    // Uses the largest limit of any bus, not the selected one's, so it has to follow the loop.
    ClampInt("Passenger", 0, mostPassengers);
    for (std::size_t i = 0; i < data.stations.stations.size(); ++i) {
        ClampInt(Numbered("PassengerAtThisStation", i), 0, countCeiling);
    }
    ClampInt("HighScore", 0, countCeiling);
    ClampInt("RewardNumber", 0, DailyReward::kLastRewardNumber);
    ClampInt("TimerRemain", 0, countCeiling);
    ClampCoins();
}

}  // namespace brellow
