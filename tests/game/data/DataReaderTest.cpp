// Designer data faults are reported as "file: entry: field: what was expected".
#include "game/data/DataReader.h"
#include "game/data/GameSettings.h"

#include <gtest/gtest.h>

namespace {

using brellow::data::DataErrors;
using brellow::data::DataFile;

// Parses json as a file called buses.json and returns the messages that parsing and read produced.
// read runs only if the file parsed, so a syntax fault is not followed by field errors. The list
// is returned by value because errors ends with this call.
std::vector<std::string> Errors(const std::string& json, const std::function<void(const brellow::data::DataNode&)>& read) {
    DataErrors errors;
    // The final true says that the first argument is the JSON text itself. Without it, as in the
    // calls further down that omit it, the first argument is the folder that holds the named file.
    const DataFile file(json, "buses.json", errors, true);
    if (file.ok()) read(file.root());
    return errors.messages();
}

TEST(DataReader, ReportsFileEntryFieldAndExpectation) {
    const auto read = [](const brellow::data::DataNode& root) {
        // The 2 is the smallest number of entries allowed. A shorter list gives one error on the
        // list and no entries to loop over, which is why the second case expects nothing about the
        // fields its Bus01 lacks.
        for (const auto& bus : root.Array("buses", 2)) {
            (void)bus.Int("numberOfGears", 2, 12);
            (void)bus.Float("scale", 0.1f, 10.0f);
            (void)bus.String("name");
            (void)bus.Color("body");
            (void)bus.Curve("brake");
        }
    };
    struct Case {
        const char* json;
        std::vector<std::string> expected;
    };
    // Messages follow the order of the reads in the lambda, not the order of the JSON. An entry
    // goes by its name, or by its position, as in buses[1], when the name is missing or empty.
    // "(missing)" is added only for an absent field: 2.5 gears is present but no integer, so it
    // gets the plain text. In the first case the brake curve of Bus02 has its keys at times 1 and
    // then 0, so it fails the sorting rule.
    const Case cases[] = {
        {"{\"buses\": [{\"name\": \"Bus01\", \"numberOfGears\": 1, \"scale\": 1, \"body\": \"#ff8800\", \"brake\": [[0, 1, 0, 0]]},"
         " {\"name\": \"Bus02\", \"numberOfGears\": 3, \"scale\": \"big\", \"body\": [1, 0, 0], \"brake\": [[1, 1, 0, 0], [0, 2, 0, 0]]}]}",
         {"buses.json: Bus01: numberOfGears: an integer from 2 to 12",
          "buses.json: Bus02: scale: a number from 0.1 to 10",
          "buses.json: Bus02: brake: a curve: [[time, value, inTangent, outTangent], ...] sorted by time"}},
        {"{\"buses\": [{\"name\": \"Bus01\"}]}",
         {"buses.json: -: buses: a list of at least 2 entries"}},
        {"{\"buses\": [{}, {\"name\": \"\", \"numberOfGears\": 2.5, \"scale\": 1, \"body\": \"#12345\", \"brake\": []}]}",
         {"buses.json: buses[0]: numberOfGears: an integer from 2 to 12 (missing)",
          "buses.json: buses[0]: scale: a number from 0.1 to 10 (missing)",
          "buses.json: buses[0]: name: a non-empty text (missing)",
          "buses.json: buses[0]: body: a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1 (missing)",
          "buses.json: buses[0]: brake: a curve: [[time, value, inTangent, outTangent], ...] sorted by time (missing)",
          "buses.json: buses[1]: numberOfGears: an integer from 2 to 12",
          "buses.json: buses[1]: name: a non-empty text",
          "buses.json: buses[1]: body: a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1",
          "buses.json: buses[1]: brake: a curve: [[time, value, inTangent, outTangent], ...] sorted by time"}},
    };
    for (const Case& c : cases) {
        // All cases share one assertion, so the trace prints the JSON of the case that failed.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Errors(c.json, read), c.expected);
    }
}

TEST(DataReader, UnknownFieldsAreNamedWithTheKnownOnes) {
    const auto read = [](const brellow::data::DataNode& root) {
        // OnlyFields looks for names outside the list and does not require those in it. The second
        // bus therefore gets one message, for the misspelt numberOfGear, and none for the
        // numberOfGears it lacks.
        for (const auto& bus : root.Array("buses")) bus.OnlyFields({"name", "numberOfGears"});
    };
    EXPECT_EQ(Errors("{\"buses\": [{\"name\": \"Bus01\", \"numberOfGears\": 3}, {\"name\": \"Bus02\", \"numberOfGear\": 3}]}", read),
              std::vector<std::string>{"buses.json: Bus02: numberOfGear: no such field (known: name, numberOfGears)"});
}

// Errors come in the order a designer reads the file, and a later duplicate key wins.
TEST(DataReader, MembersComeInFileOrder) {
    DataErrors errors;
    // alpha occurs twice. It keeps the place of its first occurrence but takes the value of the
    // second, so the names read zeta, alpha, mid and the number for alpha is 2, not 1.
    const DataFile file("{\"clips\": {\"zeta\": {}, \"alpha\": {\"n\": 1}, \"mid\": 3, \"alpha\": {\"n\": 2}}}", "animations.json",
                        errors, true);
    ASSERT_TRUE(file.ok());
    std::vector<std::string> names;
    std::vector<int> numbers;
    for (const auto& [name, node] : file.root().Members("clips")) {
        names.push_back(name);
        // The fallback 0 serves two cases: zeta is an object without n, and mid is the number 3.
        // mid still takes its turn in the loop, and its wrong type is reported as an error on
        // clips.mid.
        numbers.push_back(node.IntOr("n", 0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(numbers, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(errors.messages(), std::vector<std::string>{"animations.json: -: clips.mid: an object"});
}

TEST(DataReader, MalformedOrMissingFilesAreReportedNotThrown) {
    // The three files share one collector, so their messages pile up in the order in which the
    // files are constructed.
    DataErrors errors;
    const DataFile broken("{\"buses\": [", "buses.json", errors, true);
    EXPECT_FALSE(broken.ok());
    const DataFile list("[1, 2]", "stations.json", errors, true);
    EXPECT_FALSE(list.ok());
    const DataFile missing("/nonexistent-folder", "sounds.json", errors);
    EXPECT_FALSE(missing.ok());
    // Both dashes stand where an entry and a field would be, since these faults concern the whole
    // file. The broken text is 11 characters long, so the parser reports the end of input at
    // column 12, one past the last character.
    EXPECT_EQ(errors.messages(),
              (std::vector<std::string>{"buses.json: -: -: valid JSON (line 1, column 12: syntax error while parsing value - "
                                        "unexpected end of input; expected '[', '{', or a literal)",
                                        "stations.json: -: -: a JSON object at the top",
                                        "sounds.json: -: -: a readable file in /nonexistent-folder"}));
}

TEST(GameSettings, ShippedFileIsSoundAndBrokenKeysAreNamed) {
    DataErrors errors;
    const DataFile shipped(std::string(BRELLOW_ASSET_DIR) + "/data", "settings.json", errors);
    ASSERT_TRUE(shipped.ok());
    const auto settings = brellow::data::LoadGameSettings(shipped.root());
    EXPECT_TRUE(errors.empty()) << errors.Report();
    // The keys in the shipped file and the built-in defaults must stay equal. Changing one side
    // alone fails here.
    EXPECT_EQ(settings.prefs.privateKey, brellow::PrefsKeys::Defaults().privateKey);
    EXPECT_EQ(settings.prefs.keys, brellow::PrefsKeys::Defaults().keys);

    // Errors names its input buses.json whatever it holds, so the settings faults below carry that
    // file name too.
    const auto broken = Errors(
        "{\"preferences\": {\"privateKey\": \"short\", \"keys\": [\"a\", \"b\", \"c\"]},"
        " \"ads\": {\"androidGameId\": \"x\", \"iosGameId\": \"y\", \"rewardedPlacement\": \"z\", \"testMode\": 1},"
        " \"services\": {\"leaderboardId\": \"l\", \"storeUrl\": \"s\"}}",
        [](const brellow::data::DataNode& root) { (void)brellow::data::LoadGameSettings(root); });
    // Three keys are one short of the four required, and testMode is the number 1 rather than a
    // boolean. The storeUrl "s" passes as a non-empty text and fails only as an address, and that
    // message comes after the one for the missing creditsUrl. A missing address gets the missing
    // message alone.
    EXPECT_EQ(broken, (std::vector<std::string>{"buses.json: preferences: keys: a list of at least 4 non-empty texts",
                                                "buses.json: ads: testMode: true or false",
                                                "buses.json: services: creditsUrl: a non-empty text (missing)",
                                                "buses.json: services: storeUrl: an http, https or mailto address without spaces"}));
}

TEST(GameSettings, AnAddressTheGameWouldOpenMustBeAPlainWebOrMailAddress) {
    const auto read = [](const brellow::data::DataNode& root) { (void)brellow::data::LoadGameSettings(root); };
    // Builds settings in which everything but the two addresses is acceptable, so an error can
    // only come from them. The addresses are pasted in unescaped and must not contain quotes or
    // backslashes.
    const auto settingsWith = [](const std::string& storeUrl, const std::string& creditsUrl) {
        return "{\"preferences\": {\"privateKey\": \"Br3xcnaHa7Hr6Nl4Cb2I\", \"keys\": [\"h7Rk2\", \"Pq9sL\", \"3vXe8\", \"mN4tZ\"]},"
               " \"ads\": {\"androidGameId\": \"x\", \"iosGameId\": \"y\", \"rewardedPlacement\": \"z\", \"testMode\": true},"
               " \"services\": {\"leaderboardId\": \"l\", \"storeUrl\": \"" + storeUrl + "\", \"creditsUrl\": \"" + creditsUrl + "\"}}";
    };
    const std::string store = "buses.json: services: storeUrl: an http, https or mailto address without spaces";
    const std::string credits = "buses.json: services: creditsUrl: an http, https or mailto address without spaces";
    // Each row lists the faults in the order they are reported, storeUrl before creditsUrl. The
    // fourth row shows that an accepted scheme is not enough: its credits address fails because of
    // the space.
    struct Case {
        const char* storeUrl;
        const char* creditsUrl;
        std::vector<std::string> expected;
    } cases[] = {
        {"https://play.example/app?id=1", "mailto:team@example.test", {}},
        {"javascript:alert(1)", "https://brellow.example/credits", {store}},
        {"https://play.example", "file:///etc/passwd", {credits}},
        {"market://details?id=1", "https://brellow.example/a b", {store, credits}},
        {"-h", "data:text/html,x", {store, credits}},
    };
    // The expected text names the field but not the value, so the store address is printed to
    // identify the row.
    for (const Case& c : cases) EXPECT_EQ(Errors(settingsWith(c.storeUrl, c.creditsUrl), read), c.expected) << c.storeUrl;
}

}  // namespace
