// The balancing bot's profiles file: the shipped one is sound, and a broken
// one is refused with "file: entry: field: what was expected".
#include "balance/Profile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brellow::data::DataErrors;
using brellow::data::DataFile;

// Wraps the text in a "profiles" list and returns every message gathered on the way. The text may
// hold several profiles joined by commas, which is how the duplicate name is tested.
std::vector<std::string> Errors(const std::string& profile) {
    DataErrors errors;
    const DataFile file("{\"profiles\": [" + profile + "]}", "profiles.json", errors, true);
    // The loaded profiles are dropped because only the messages matter; a text that did not parse
    // is not handed on to LoadProfiles.
    if (file.ok()) (void)balance::LoadProfiles(file.root());
    return errors.messages();
}

// A sound profile with these sessions, and `extra` fields added.
std::string Profile(const std::string& sessions, const std::string& extra = {}) {
    // The sessions go between the brackets as they are, so an empty string gives an empty list;
    // `extra` follows the last field and must bring its own leading comma.
    return "{\"name\": \"p\", \"sessions\": [" + sessions +
           "], \"taps\": {\"perfect\": 1, \"early\": 0, \"late\": 0, \"miss\": 0}, \"buying\": \"upgradesFirst\", "
           "\"passengerShare\": 1, \"watchVideos\": false, \"videoSeconds\": 30, \"reactionSeconds\": 0.5" +
           extra + "}";
}

// Changes the first match only. `from` must occur in the text: otherwise find gives npos and
// replace throws std::out_of_range, so a mistyped field cannot pass as an unchanged profile.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST(BalanceProfiles, TheShippedFileIsSound) {
    DataErrors errors;
    const auto profiles = balance::LoadProfilesFile(std::string(BRELLOW_ASSET_DIR) + "/balance/profiles.json", errors);
    EXPECT_TRUE(errors.empty()) << errors.Report();
    // An ASSERT, since the lines below index the first profile.
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(profiles[0].name, "perfect");
    EXPECT_EQ(profiles[0].sessions.size(), 4u);
}

TEST(BalanceProfiles, UnknownFieldsNegativeFiguresAndImpossibleSchedulesAreNamed) {
    const std::string morning = "{\"at\": \"08:00\", \"minMinutes\": 2, \"maxMinutes\": 4}";
    struct Case {
        std::string profile;
        std::vector<std::string> expected;
    };
    // Sessions keep ten minutes clear after their longest length. One at 08:00 lasting up to 4
    // minutes may end at 08:04, so the next may start from 08:14 and 08:03 is refused; one at
    // 23:55 could run to 23:59, past the last allowed end of 23:50.
    const Case cases[] = {
        {Profile(morning), {}},
        {Profile(morning, ", \"watchVideo\": true"),
         {"profiles.json: p: watchVideo: no such field (known: name, sessions, taps, buying, passengerShare, watchVideos, "
          "videoSeconds, reactionSeconds)"}},
        {Profile("{\"at\": \"08:00\", \"minMinutes\": -2, \"maxMinutes\": 4}"),
         {"profiles.json: p.sessions[0]: minMinutes: a number from 0.5 to 600"}},
        {Replace(Profile(morning), "\"videoSeconds\": 30", "\"videoSeconds\": -1"),
         {"profiles.json: p: videoSeconds: a number from 0 to 600"}},
        {Profile(morning + ", {\"at\": \"08:03\", \"minMinutes\": 2, \"maxMinutes\": 3}"),
         {"profiles.json: p.sessions[1]: at: a time at or after 08:14 (the session before may last until then)"}},
        {Profile("{\"at\": \"23:55\", \"minMinutes\": 2, \"maxMinutes\": 4}"),
         {"profiles.json: p.sessions[0]: maxMinutes: a session that ends 10 minutes before midnight (it may start at 23:55)"}},
        {Profile("{\"at\": \"25:00\", \"minMinutes\": 2, \"maxMinutes\": 4}"),
         {"profiles.json: p.sessions[0]: at: a time of day \"HH:MM\" (00:00 to 23:59)"}},
        {Profile("{\"at\": \"08:00\", \"minMinutes\": 4, \"maxMinutes\": 2}"),
         {"profiles.json: p.sessions[0]: maxMinutes: at least minMinutes"}},
        {Profile(""), {"profiles.json: p: sessions: a list of at least 1 entries"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        // Compares the whole list, so a second message about the same mistake fails the case too,
        // and the sound profile must give none.
        EXPECT_EQ(Errors(c.profile), c.expected);
    }
}

TEST(BalanceProfiles, TapSharesAndBuyingAreChecked) {
    const std::string sessions = "{\"at\": \"08:00\", \"minMinutes\": 2, \"maxMinutes\": 4}";
    // The other three shares are already 0, so this leaves no share above 0.
    EXPECT_EQ(Errors(Replace(Profile(sessions), "\"perfect\": 1", "\"perfect\": 0")), std::vector<std::string>{
                                   "profiles.json: p.taps: perfect: a share above 0 in at least one of perfect, early, late, miss"});
    EXPECT_EQ(Errors(Replace(Profile(sessions), "upgradesFirst", "everything")), std::vector<std::string>{"profiles.json: p: buying: \"upgradesFirst\" or \"busFirst\""});
    // Both copies are called "p", and the list must hold a single message for the pair.
    EXPECT_EQ(Errors(Profile(sessions) + ", " + Profile(sessions)),
              std::vector<std::string>{"profiles.json: p: name: a name no other profile has"});
}

}  // namespace
