/*
 * Turns a profiles file into Profile values for the bot. LoadProfilesFile opens the file and
 * passes its root to LoadProfiles, which reads the entries in order and leaves sessions and tap
 * shares to helpers. A fault is reported on the node that holds the field and reading goes on, so
 * the returned list can contain faulty entries; callers have to look at the errors before using
 * it.
 */
#include "balance/Profile.h"

#include <cstdio>
#include <filesystem>

namespace balance {

namespace {

using brellow::data::DataNode;

/// "HH:MM" in 00:00..23:59 as minutes after midnight; -1 when it is not one.
int ParseClockTime(const std::string& text) {
    int hours = -1;
    int minutes = -1;
    char tail = 0;
    // The %c is there to fail: a character left after the minutes makes sscanf return 3 instead of
    // 2. So "8:005" has the right length but is refused, while "08:30" gives 8 and 30, or 510
    // minutes.
    if (text.size() != 5 || std::sscanf(text.c_str(), "%2d:%2d%c", &hours, &minutes, &tail) != 2) return -1;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return -1;
    return hours * 60 + minutes;
}

// Also takes minutes past 1440, since the earliest next start may fall after midnight: 1445 gives
// "24:05".
std::string ClockText(int minute) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
    return text;
}

std::vector<SessionPlan> ReadSessions(const DataNode& profile) {
    std::vector<SessionPlan> plans;
    int earliestNext = 0;  // the first minute the next session may start at
    for (const DataNode& session : profile.Array("sessions", 1)) {
        session.OnlyFields({"at", "minMinutes", "maxMinutes"});
        SessionPlan plan;
        const std::string at = session.String("at");
        plan.startMinute = ParseClockTime(at);
        plan.minMinutes = session.Float("minMinutes", 0.5f, 600.0f);
        plan.maxMinutes = session.Float("maxMinutes", 0.5f, 600.0f);
        // A session without a usable time is dropped, and earliestNext stays where the session
        // before left it. An empty time adds no fault here.
        if (plan.startMinute < 0) {
            if (!at.empty()) session.Fail("at", "a time of day \"HH:MM\" (00:00 to 23:59)");
            continue;
        }
        if (plan.maxMinutes < plan.minMinutes) session.Fail("maxMinutes", "at least minMinutes");
        if (plan.startMinute < earliestNext) {
            session.Fail("at", "a time at or after " + ClockText(earliestNext) + " (the session before may last until then)");
        }
        // Adding 0.999 before the cut to int rounds part minutes up: a start at 08:00 with at most
        // 4.5 minutes gives 480 + 5 + 10 = 495, so the next session may start at 08:15.
        earliestNext = plan.startMinute + static_cast<int>(plan.maxMinutes + 0.999) + kSessionGapMinutes;
        // Exactly 1440 still passes: with at most 4 minutes, 23:46 is the latest start.
        if (earliestNext > 24 * 60) {
            session.Fail("maxMinutes", "a session that ends " + std::to_string(kSessionGapMinutes) +
                                           " minutes before midnight (it may start at " + at + ")");
        }
        plans.push_back(plan);
    }
    return plans;
}

sim::DriveMix ReadTaps(const DataNode& profile) {
    const DataNode taps = profile.Object("taps");
    taps.OnlyFields({"perfect", "early", "late", "miss"});
    sim::DriveMix mix;
    mix.shares[static_cast<int>(sim::DrivePolicy::Perfect)] = taps.Int("perfect", 0, 1000000);
    mix.shares[static_cast<int>(sim::DrivePolicy::Early)] = taps.Int("early", 0, 1000000);
    mix.shares[static_cast<int>(sim::DrivePolicy::Late)] = taps.Int("late", 0, 1000000);
    mix.shares[static_cast<int>(sim::DrivePolicy::Miss)] = taps.Int("miss", 0, 1000000);
    // IsObject limits this fault to an object that is there but has no share above 0.
    if (taps.IsObject() && mix.shares[0] + mix.shares[1] + mix.shares[2] + mix.shares[3] == 0) {
        taps.Fail("perfect", "a share above 0 in at least one of perfect, early, late, miss");
    }
    return mix;
}

}  // namespace

std::vector<Profile> LoadProfiles(const DataNode& root) {
    root.OnlyFields({"profiles"});
    std::vector<Profile> profiles;
    for (const DataNode& node : root.Array("profiles", 1)) {
        node.OnlyFields({"name", "sessions", "taps", "buying", "passengerShare", "watchVideos", "videoSeconds",
                         "reactionSeconds"});
        Profile p;
        p.name = node.String("name");
        for (const Profile& other : profiles) {
            if (!p.name.empty() && other.name == p.name) node.Fail("name", "a name no other profile has");
        }
        p.sessions = ReadSessions(node);
        p.taps = ReadTaps(node);
        const std::string buying = node.String("buying");
        // Any other text leaves the default UpgradesFirst in place; an unknown one is reported, an
        // empty one is not reported here.
        if (buying == "busFirst") p.buying = BuyingStrategy::BusFirst;
        else if (buying != "upgradesFirst" && !buying.empty()) node.Fail("buying", "\"upgradesFirst\" or \"busFirst\"");
        p.passengerShare = node.Float("passengerShare", 0.0f, 1.0f);
        p.watchVideos = node.Bool("watchVideos");
        p.videoSeconds = node.Float("videoSeconds", 0.0f, 600.0f);
        p.reactionSeconds = node.Float("reactionSeconds", 0.0f, 60.0f);
        profiles.push_back(std::move(p));
    }
    return profiles;
}

std::vector<Profile> LoadProfilesFile(const std::string& path, brellow::data::DataErrors& errors) {
    const std::filesystem::path file(path);
    // A bare file name has an empty parent path; "." stands for the current directory then.
    const brellow::data::DataFile data(file.parent_path().empty() ? "." : file.parent_path().string(),
                                       file.filename().string(), errors);
    if (!data.ok()) return {};
    return LoadProfiles(data.root());
}

}  // namespace balance
