// The shipped driving data loads cleanly; data that breaks a rule the code
// relies on is rejected at load with "file: entry: field: what was expected".
#include "game/driving/DrivingData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using brellow::data::DataErrors;
using brellow::data::DataFile;
using nlohmann::json;

// Returns a shipped file as an editable JSON tree. A file that cannot be opened leaves the text
// empty, and json::parse then throws, so the test fails instead of going on with no data.
json Shipped(const std::string& name) {
    std::ifstream in(std::string(BRELLOW_ASSET_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Turns the edited trees back into text and loads them by way of DataFile, so the messages are
// those a file with the same content would give. The driving data is loaded only if both files
// parsed.
std::vector<std::string> LoadErrors(const json& buses, const json& road) {
    DataErrors errors;
    const DataFile busFile(buses.dump(), "buses.json", errors, true);
    const DataFile roadFile(road.dump(), "road.json", errors, true);
    if (busFile.ok() && roadFile.ok()) (void)brellow::LoadDrivingData(busFile.root(), roadFile.root());
    return errors.messages();
}

TEST(DrivingData, ShippedCatalogueLoadsTenBusesAndEveryBehaviour) {
    DataErrors errors;
    const DataFile buses(BRELLOW_ASSET_DIR "/data", "buses.json", errors);
    const DataFile road(BRELLOW_ASSET_DIR "/data", "road.json", errors);
    const brellow::DrivingData data = brellow::LoadDrivingData(buses.root(), road.root());
    ASSERT_TRUE(errors.empty()) << errors.Report();
    ASSERT_EQ(data.buses.size(), 10u);
    EXPECT_EQ(data.behaviours.size(), 4u);
    for (std::size_t i = 1; i < data.buses.size(); ++i) {
        // A real progression: every later bus is at least as fast and dearer.
        EXPECT_GE(data.buses[i].figures.baseSpeedValue, data.buses[i - 1].figures.baseSpeedValue) << i;
        // Prices must rise strictly from bus to bus, while two neighbouring buses may share a
        // speed.
        EXPECT_GT(data.buses[i].figures.passengerPrice, data.buses[i - 1].figures.passengerPrice) << i;
        EXPECT_GT(data.buses[i].figures.transmissionUpgradePrice, data.buses[i - 1].figures.transmissionUpgradePrice) << i;
    }
}

// Each case spoils the shipped data in one respect and expects exactly one message. An edit that
// broke a second rule would add a message and fail the case, so some cases set several fields
// together.
TEST(DrivingData, RejectsBrokenFiguresWithFileEntryAndField) {
    struct Case {
        const char* what;
        std::function<void(json& buses, json& road)> breakIt;
        std::string expected;
    };
    // Some rules compare fields with each other: 6 gears lie within the allowed 2 to 20 but exceed
    // the maxNumberOfGears of 5. Entries count from 0, so entry 3 must be Bus04. In the overflow
    // case the capacity can grow by 1000000 - 50 = 999950 in steps of 1, and a price of 2148 or
    // more times that number passes 2147483647. A dash takes the place of the entry when the fault
    // concerns a whole list or a field at the top of the file.
    const Case cases[] = {
        {"one gear", [](json& b, json&) { b["buses"][2]["numberOfGears"] = 1; },
         "buses.json: Bus03: numberOfGears: an integer from 2 to 20"},
        {"more gears than the ceiling", [](json& b, json&) { b["buses"][1]["numberOfGears"] = 6; },
         "buses.json: Bus02: numberOfGears: at most maxNumberOfGears (5)"},
        {"capacity above the ceiling", [](json& b, json&) { b["buses"][0]["maxPassengerLimit"] = 40; b["buses"][0]["passengerLimit"] = 50; },
         "buses.json: Bus01: passengerLimit: at most maxPassengerLimit (40)"},
        {"capacity steps that pass the ceiling",
         [](json& b, json&) {
             // From 12 in steps of 6 the capacity reaches 48 and would then jump to 54, past the
             // ceiling of 50, because 38 is not a multiple of 6.
             b["buses"][1]["passengerLimit"] = 12;
             b["buses"][1]["passengerUpgradeRate"] = 6;
             b["buses"][1]["maxPassengerLimit"] = 50;
         },
         "buses.json: Bus02: passengerUpgradeRate: a step that divides maxPassengerLimit - passengerLimit (50 - 12 = 38) exactly, "
         "so that the last step ends at maxPassengerLimit"},
        {"a bus missing", [](json& b, json&) { b["buses"].erase(9); },
         "buses.json: -: buses: exactly 10 buses, Bus01 to Bus10 (found 9)"},
        {"a bus named for another place", [](json& b, json&) { b["buses"][3]["name"] = "Bus05"; },
         "buses.json: Bus05: name: \"Bus04\" (entry 3 is that bus)"},
        {"a capacity price that overflows at its last step", [](json& b, json&) { b["buses"][9]["maxPassengerLimit"] = 1000000; b["buses"][9]["passengerLimit"] = 50; b["buses"][9]["passengerUpgradeRate"] = 1; },
         "buses.json: Bus10: busPassengerUpgradePrice: a price whose last upgrade step (x999950) stays within 2147483647"},
        {"no speed", [](json& b, json&) { b["buses"][4]["baseSpeedValue"] = 0; },
         "buses.json: Bus05: baseSpeedValue: an integer from 1 to 1000"},
        {"a bad look", [](json& b, json&) { b["buses"][0]["look"]["body"][1]["shape"] = "cone"; },
         "buses.json: Bus01.look.body[1]: shape: \"box\", \"cylinder\", \"sphere\", \"wedge\" or \"plane\""},
        {"a behaviour missing", [](json&, json& r) { r["behaviours"] = {"Acceleration", "Boost", "Stop"}; },
         "road.json: -: behaviours: an entry for Brake"},
        {"an unknown behaviour", [](json&, json& r) { r["behaviours"].push_back("Drift"); },
         "road.json: -: behaviours: behaviour names Acceleration, Boost, Stop or Brake, not \"Drift\""},
        {"a brake curve that reaches 0", [](json&, json& r) { r["brakeCurve"] = json::parse("[[0, 0.5, 0, 0], [1, 0, 0, 0]]"); },
         "road.json: -: brakeCurve: values above 0 everywhere (at 0 the bus would brake for ever)"},
    };
    for (const Case& c : cases) {
        // Both files are read afresh for each case, so the damage done by one case does not carry
        // over to the next.
        json buses = Shipped("buses.json");
        json road = Shipped("road.json");
        c.breakIt(buses, road);
        // Comparing with a list of one element also fails when the expected message is accompanied
        // by others.
        EXPECT_EQ(LoadErrors(buses, road), std::vector<std::string>{c.expected}) << c.what;
    }
}

}  // namespace
