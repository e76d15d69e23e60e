// Station and road data: the shipped files load; broken data is rejected at
// load with "file: entry: field: what was expected".
#include "game/world/WorldData.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using brellow::data::DataErrors;
using brellow::data::DataFile;
using nlohmann::json;

// Reads a shipped data file as an editable document. A missing or empty file makes json::parse
// throw, so the test fails there instead of going on with no data.
json Shipped(const std::string& name) {
    std::ifstream in(std::string(BRELLOW_ASSET_DIR) + "/data/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

TEST(WorldData, ShippedStationsAndRoadLoad) {
    // Both files report into this one object. It is checked after both loaders have run, because
    // field errors are found while loading and not just while parsing.
    DataErrors errors;
    const DataFile stations(BRELLOW_ASSET_DIR "/data", "stations.json", errors);
    const DataFile road(BRELLOW_ASSET_DIR "/data", "road.json", errors);
    const brellow::StationList list = brellow::LoadStationList(stations.root());
    const brellow::RoadData roadData = brellow::LoadRoadData(road.root());
    ASSERT_TRUE(errors.empty()) << errors.Report();
    EXPECT_GE(list.stations.size(), 12u);
    EXPECT_FALSE(roadData.startPoints.empty());
    EXPECT_FALSE(roadData.obstacleKinds.empty());
}

TEST(WorldData, RejectsBrokenStationsAndRoad) {
    struct Case {
        const char* what;
        const char* file;
        // Damages one spot in an otherwise valid document.
        std::function<void(json&)> breakIt;
        std::string expected;
    };
    // In the first case the mark before index 2 is 350, so setting 350 again shows that equal
    // marks are refused too: they must rise strictly. In the messages, a dash stands where the
    // fault belongs to no single entry.
    const Case cases[] = {
        {"marks out of order", "stations.json", [](json& s) { s["stations"][2]["distance"] = 350; },
         "stations.json: Riverside: distance: above the previous station's mark (350)"},
        {"too few stations", "stations.json", [](json& s) { s["stations"].erase(0); s["stations"].erase(0); },
         "stations.json: -: stations: a list of at least 12 entries"},
        {"no income", "stations.json", [](json& s) { s["stations"][0]["goldPerHour"] = 0; },
         "stations.json: Maple Stop: goldPerHour: an integer from 1 to 1e+06"},
        {"a short obstacle wait", "road.json", [](json& r) { r["obstacles"]["maxTimeTillCreate"] = 1.5; },
         "road.json: obstacles: maxTimeTillCreate: a number from 2 to 3600"},
        {"no obstacle kind", "road.json", [](json& r) { r["obstacles"]["kinds"] = json::array(); },
         "road.json: obstacles: kinds: a list of at least 1 entries"},
        {"a flat trigger", "road.json", [](json& r) { r["obstacles"]["kinds"][0]["triggerSize"] = {1, 0, 1}; },
         "road.json: Cone: triggerSize: three sizes above 0"},
        {"no road", "road.json", [](json& r) { r["segments"] = json::array(); },
         "road.json: -: segments: a list of at least 1 entries"},
    };
    for (const Case& c : cases) {
        // Starts from a fresh copy of the shipped file, so damage from one case cannot reach the
        // next.
        json doc = Shipped(c.file);
        c.breakIt(doc);
        DataErrors errors;
        // Goes back through text, so the broken document takes the parsing path as well. Here the
        // first argument is the document itself instead of a folder.
        const DataFile file(doc.dump(), c.file, errors, true);
        // The loaded data is thrown away, as the case is judged by the messages alone.
        if (std::string(c.file) == "stations.json") (void)brellow::LoadStationList(file.root());
        else (void)brellow::LoadRoadData(file.root());
        // Compares the whole list, so one fault must give exactly one message. A follow-on error
        // caused by the same damage would fail the case.
        EXPECT_EQ(errors.messages(), std::vector<std::string>{c.expected}) << c.what;
    }
}

}  // namespace
