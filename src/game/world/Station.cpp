/*
 * Keeps a station's passenger count in step with the saved preferences; load the count before
 * adding, since adding overwrites the saved value with the total in memory.
 */
#include "game/world/Station.h"

#include "game/core/EncryptedPrefs.h"

#include <string>

namespace brellow {

namespace {

std::string StationKey(int stationNumber) { return "PassengerAtThisStation" + std::to_string(stationNumber); }

}  // namespace

void Station::IncreasePassenger(int stationNumber, int value) {
    PassengerCount += value;
    EncryptedPrefs::SetInt(StationKey(stationNumber), PassengerCount);
}

void Station::SetPassengerCount(int stationNumber) { PassengerCount = EncryptedPrefs::GetInt(StationKey(stationNumber)); }

}  // namespace brellow
