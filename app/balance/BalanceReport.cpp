/*
 * Turns played timelines into files: CSV and SVG text is built in memory by small helpers, and
 * WriteReport saves it piece by piece. The helpers only read the timelines, so their order matters
 * just for the files left behind when a save fails. Coin columns, bar stacks and table columns
 * follow the CoinSource enum order, which ties them to the color list. Milestones are looked up by
 * name, so the names built here must equal those recorded during play. The markdown report comes
 * last because it links to the plots by file name.
 */
#include "balance/BalanceReport.h"

#include "balance/EconomyTargets.h"
#include "balance/SvgChart.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace balance {

namespace {

const char* const kSourceColors[kCoinSourceCount] = {"#1f77b4", "#7f7f7f", "#ff7f0e", "#ffbb78", "#2ca02c", "#aec7e8", "#d62728"};

// Rounds instead of cutting off, so with 0 digits 1999.6 coins are written as 2000. The text is
// bounded by the buffer.
std::string Fixed(double value, int digits = 1) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Takes a zero-based bus index: 0 gives Bus01 and 9 gives Bus10. The remainder keeps the number
// short enough for the buffer. MilestoneTable searches by these strings, so a change here must go
// with the names stored in the timeline.
std::string BusName(int bus) {
    char text[16];
    std::snprintf(text, sizeof text, "Bus%02d", bus % 100 + 1);
    return text;
}

// Binary mode keeps line ends as plain newlines on Windows too. A failed open leaves the stream in
// a bad state, so the one test after the write covers both opening and writing.
bool Save(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) error = "cannot write " + path;
    return static_cast<bool>(out);
}

// The values are streamed in the order of the header, so a new column has to be added at the same
// place in both. Text is written without quoting.
std::string RunsCsv(const Timeline& t) {
    std::ostringstream csv;
    csv << "day,playMinutes,seconds,completed,station,delivered,reward,coins,coinRate,level,passengersReached,bus,gears,"
           "passengerLimit,passengerAlreadyTraveled\n";
    for (const RunSample& r : t.runs) {
        csv << r.day << ',' << Fixed(r.playMinutes, 3) << ',' << Fixed(r.seconds, 2) << ',' << (r.completed ? 1 : 0) << ','
            << r.station << ',' << r.delivered << ',' << r.reward << ',' << Fixed(r.coins, 0) << ',' << Fixed(r.coinRate, 0) << ','
            << r.level << ',' << r.passengersReached << ',' << r.bus << ',' << r.gears << ',' << r.passengerLimit << ','
            << r.passengerAlreadyTraveled << '\n';
    }
    return csv.str();
}

std::string SessionsCsv(const Timeline& t) {
    std::ostringstream csv;
    csv << "day,session,startPlayMinutes,minutes,runs,purchases,rateBefore,rateAfter,stalled\n";
    for (const SessionRecord& s : t.sessions) {
        csv << s.day << ',' << s.index << ',' << Fixed(s.startPlayMinutes, 3) << ',' << Fixed(s.minutes, 3) << ',' << s.runs << ','
            << s.purchases << ',' << Fixed(s.rateBefore, 0) << ',' << Fixed(s.rateAfter, 0) << ',' << (s.stalled() ? 1 : 0) << '\n';
    }
    return csv.str();
}

std::string DaysCsv(const Timeline& t) {
    std::ostringstream csv;
    csv << "day,playMinutes,runs,runSeconds,coinsEnd,rateEnd,level";
    // One column a source in enum order; the loop over d.coins below relies on the same order to
    // land under the right heading.
    for (int i = 0; i < kCoinSourceCount; ++i) csv << ",coins " << ToString(static_cast<CoinSource>(i));
    csv << '\n';
    for (const DayRecord& d : t.dayRecords) {
        csv << d.day << ',' << Fixed(d.playMinutes, 3) << ',' << d.runs << ',' << Fixed(d.runSeconds, 1) << ',' << Fixed(d.coinsEnd, 0)
            << ',' << Fixed(d.rateEnd, 0) << ',' << d.level;
        for (const double c : d.coins) csv << ',' << Fixed(c, 0);
        csv << '\n';
    }
    return csv.str();
}

// Long format, one row for a profile and milestone pair. A milestone a profile did not reach has
// no row, rather than an empty field.
std::string MilestonesCsv(const std::vector<Timeline>& timelines) {
    std::ostringstream csv;
    csv << "profile,milestone,playMinutes,day\n";
    for (const Timeline& t : timelines) {
        for (const Milestone& m : t.milestones) csv << t.profile << ',' << m.name << ',' << Fixed(m.playMinutes, 2) << ',' << m.day << '\n';
    }
    return csv.str();
}

/// One line a profile, (x, y) picked from each run sample.
template <typename X, typename Y>
LineChart RunChart(const std::vector<Timeline>& timelines, std::string title, std::string xLabel, std::string yLabel, bool logY,
                   bool step, X x, Y y) {
    LineChart chart{std::move(title), std::move(xLabel), std::move(yLabel), logY, {}, {}};
    for (std::size_t i = 0; i < timelines.size(); ++i) {
        Series s{timelines[i].profile, ProfileColor(i), {}, step};
        // The pickers run once a sample in recorded order, so a step or line follows the order of
        // play.
        for (const RunSample& r : timelines[i].runs) s.points.emplace_back(x(r), y(r));
        chart.series.push_back(std::move(s));
    }
    return chart;
}

// Like RunChart, but with one point a day at the one-based day number and a linear y axis.
template <typename Y>
LineChart DayChart(const std::vector<Timeline>& timelines, std::string title, std::string yLabel, bool step, Y y) {
    LineChart chart{std::move(title), "calendar day", std::move(yLabel), false, {}, {}};
    for (std::size_t i = 0; i < timelines.size(); ++i) {
        Series s{timelines[i].profile, ProfileColor(i), {}, step};
        for (const DayRecord& d : timelines[i].dayRecords) s.points.emplace_back(d.day, y(d));
        chart.series.push_back(std::move(s));
    }
    return chart;
}

// Each stack gets one value for each category, zeros included, because values and days are matched
// by position. Leaving out a day without coins would shift the later bars.
BarChart SourcesChart(const Timeline& t) {
    BarChart chart{"Coins by source each day: " + t.profile, "calendar day", "coins", {}, {}};
    for (const DayRecord& d : t.dayRecords) chart.categories.push_back(std::to_string(d.day));
    for (int i = 0; i < kCoinSourceCount; ++i) {
        BarStack stack{std::string(ToString(static_cast<CoinSource>(i))), kSourceColors[i], {}};
        for (const DayRecord& d : t.dayRecords) stack.values.push_back(d.coins[static_cast<std::size_t>(i)]);
        chart.stacks.push_back(std::move(stack));
    }
    return chart;
}

SpanChart StretchChart(const std::vector<Timeline>& timelines) {
    // The axis starts at a width of 1 and grows to the longest timeline, so it keeps a width even
    // without timelines.
    SpanChart chart{"Each bus: upgrading (dark) and maxed, waiting for the next (light)", "calendar day", 1, {}, {}};
    for (std::size_t i = 0; i < timelines.size(); ++i) {
        const Timeline& t = timelines[i];
        chart.xMax = std::max(chart.xMax, static_cast<double>(t.days));
        for (const BusStretch& b : t.buses) {
            // A negative day means it has not happened. A bus still in use runs to the end of the
            // simulated days, and one that was not maxed is dark for its whole stretch. With
            // boughtDay 3.5, both others -1 and 30 days, the dark span is 3.5 to 30 and the light
            // one is 30 to 30, with no width.
            const double end = b.leftDay >= 0 ? b.leftDay : t.days;
            const double maxed = b.maxedDay >= 0 ? b.maxedDay : end;
            SpanRow row{t.profile + " " + BusName(b.bus), {}};
            row.spans.push_back({b.boughtDay, maxed, ProfileColor(i)});
            row.spans.push_back({maxed, end, "#cccccc"});
            chart.rows.push_back(std::move(row));
        }
    }
    // The dark spans take the color of their profile, so the legend shows a neutral gray in their
    // place.
    chart.legend = {{"upgrading", "#555555"}, {"maxed, waiting", "#cccccc"}};
    return chart;
}

std::string MilestoneTable(const std::vector<Timeline>& timelines) {
    // The rows are fixed here and looked up by exact name. Buses start at index 1, which is Bus02,
    // because the first bus is owned from the start and so has no purchase to record.
    std::vector<std::string> names = {"first upgrade"};
    for (int bus = 1; bus < 10; ++bus) names.push_back(BusName(bus));
    for (int level = 2; level <= 12; ++level) names.push_back("level " + std::to_string(level));
    names.push_back("everything maxed");
    std::string md = "| milestone |";
    for (const Timeline& t : timelines) md += " " + t.profile + " |";
    md += "\n|---|";
    for (std::size_t i = 0; i < timelines.size(); ++i) md += "---|";
    md += "\n";
    for (const std::string& name : names) {
        bool any = false;
        std::string row = "| " + name + " |";
        for (const Timeline& t : timelines) {
            const Milestone* m = FindMilestone(t, name);
            // One profile that got there is enough to keep the row; the others show a dash in it.
            any = any || m;
            row += m ? " " + Fixed(m->playMinutes, 0) + " min, day " + std::to_string(m->day) + " |" : " - |";
        }
        // Rows nobody reached are dropped to keep the table short. The last bus and the fully
        // maxed state stay even then, since a line of dashes is itself a result there.
        if (any || name == "everything maxed" || name == "Bus10") md += row + "\n";
    }
    return md;
}

std::string StallTable(const std::vector<Timeline>& timelines) {
    std::string md = "| profile | sessions | stalled | share | most in a row | worst day |\n|---|---|---|---|---|---|\n";
    for (const Timeline& t : timelines) {
        // Counts over the whole timeline, while CheckTargets stops at day 30, so a longer
        // simulation can show other figures here than in the targets table. With 3 of 20 sessions
        // stalled the share is 15 %; without sessions it is 0 instead of a division by zero.
        const StallFigures s = Stalls(t, t.days);
        md += "| " + t.profile + " | " + std::to_string(s.sessions) + " | " + std::to_string(s.stalled) + " | " +
              Fixed(s.sessions ? 100.0 * s.stalled / s.sessions : 0, 0) + " % | " + std::to_string(s.worstStreak) + " | " +
              (s.worstDay ? "day " + std::to_string(s.worstDay) + ": " + std::to_string(s.worstDayStalled) + " of " +
                                std::to_string(s.worstDaySessions)
                          : std::string("none")) +
              " |\n";
    }
    return md;
}

std::string SourceTable(const std::vector<Timeline>& timelines) {
    std::string md = "| profile |";
    for (int i = 0; i < kCoinSourceCount; ++i) md += " " + std::string(ToString(static_cast<CoinSource>(i))) + " |";
    md += " spent on passengers / upgrades / buses |\n|---|";
    // Runs one past the number of sources because the spending column follows them; the separator
    // must have as many cells as the heading.
    for (int i = 0; i <= kCoinSourceCount; ++i) md += "---|";
    md += "\n";
    for (const Timeline& t : timelines) {
        const CoinsBySource total = TotalCoins(t);
        double all = 0;
        for (const double c : total) all += c;
        md += "| " + t.profile + " |";
        // The share is of the profile's own total, and 0 when it gained nothing: 300 of 1200 coins
        // gives 25 %.
        for (const double c : total) md += " " + Fixed(c, 0) + " (" + Fixed(all > 0 ? 100 * c / all : 0, 0) + " %) |";
        // The order of spent is set by PlayerBot::Record: 0 passengers, 1 upgrades, 2 buses.
        md += " " + Fixed(t.spent[0], 0) + " / " + Fixed(t.spent[1], 0) + " / " + Fixed(t.spent[2], 0) + " |\n";
    }
    return md;
}

// One cell for a profile and day, with the income and level at the day's end, the part runs had in
// that day's coins and the average run length. A day past the end of a timeline has no record and
// shows a dash, so the list of days need not fit the simulated length.
std::string DayTable(const std::vector<Timeline>& timelines, const std::vector<int>& days) {
    std::string md = "| profile |";
    for (const int d : days) md += " day " + std::to_string(d) + " |";
    md += "\n|---|";
    for (std::size_t i = 0; i < days.size(); ++i) md += "---|";
    md += "\n";
    for (const Timeline& t : timelines) {
        md += "| " + t.profile + " |";
        for (const int d : days) {
            const DayRecord* rec = nullptr;
            for (const DayRecord& r : t.dayRecords) rec = r.day == d ? &r : rec;
            double runs = 0, all = 0;
            if (rec) {
                runs = rec->coins[static_cast<std::size_t>(CoinSource::Runs)];
                for (const double c : rec->coins) all += c;
            }
            // Both divisions are guarded: a day without coins shows 0 %, and a day without runs
            // shows 0.0 s a run. With 300 coins from runs out of 1200, and 400 seconds over 10
            // runs, the cell reads 25 % and 40.0 s.
            md += rec ? " " + Fixed(rec->rateEnd, 0) + "/h, level " + std::to_string(rec->level) + ", runs " +
                            Fixed(all > 0 ? 100 * runs / all : 0, 0) + " %, " + Fixed(rec->runs ? rec->runSeconds / rec->runs : 0, 1) +
                            " s a run |"
                      : " - |";
        }
        md += "\n";
    }
    return md;
}

}  // namespace

// Stops at the first file that cannot be written and leaves the earlier ones in place. Profile
// names become part of file names, so two profiles with the same name would overwrite each other's
// files.
bool WriteReport(const std::vector<Timeline>& timelines, const std::string& directory, std::string& error) {
    std::error_code made;
    // The error code form does not throw on a file system error. Its result is not looked at,
    // because a directory that could not be made shows up as a failed save with a path in the
    // message.
    std::filesystem::create_directories(directory, made);
    const auto save = [&](const std::string& name, const std::string& text) { return Save(directory + "/" + name, text, error); };

    for (const Timeline& t : timelines) {
        if (!save("runs-" + t.profile + ".csv", RunsCsv(t)) || !save("sessions-" + t.profile + ".csv", SessionsCsv(t)) ||
            !save("days-" + t.profile + ".csv", DaysCsv(t)) || !save("sources-" + t.profile + ".svg", RenderBarChart(SourcesChart(t)))) {
            return false;
        }
    }
    if (!save("milestones.csv", MilestonesCsv(timelines))) return false;

    LineChart coins = RunChart(timelines, "Coin balance (bus prices marked)", "play minutes", "coins", true, false,
                               [](const RunSample& r) { return r.playMinutes; }, [](const RunSample& r) { return r.coins; });
    if (!timelines.empty()) {
        // The prices are taken from the first timeline and stand for the whole set. Index 0 is
        // skipped because the first bus is not bought; the first marker is therefore Bus02.
        const std::vector<int>& prices = timelines.front().busPrices;
        for (std::size_t bus = 1; bus < prices.size(); ++bus) coins.markers.push_back({static_cast<double>(prices[bus]), BusName(static_cast<int>(bus))});
    }
    // Half a day is taken off so that runs of day 1 sit at 0.5, in the middle of the span from 0
    // to 1. Runs of the same day share one x, which makes the steps vertical there.
    const LineChart income = RunChart(timelines, "Idle income", "calendar day", "coins per hour", true, true,
                                      [](const RunSample& r) { return r.day - 0.5; }, [](const RunSample& r) { return r.coinRate; });
    const LineChart bus = RunChart(timelines, "Bus in use", "play minutes", "bus (1 = Bus01)", false, true,
                                   [](const RunSample& r) { return r.playMinutes; }, [](const RunSample& r) { return r.bus + 1.0; });
    // A day without runs is drawn as 0 and not left out, which also avoids dividing by zero.
    const LineChart runLength = DayChart(timelines, "Run length, average of the day", "seconds", false,
                                         [](const DayRecord& d) { return d.runs ? d.runSeconds / d.runs : 0.0; });
    const LineChart level = DayChart(timelines, "Level at the end of each day", "level", true, [](const DayRecord& d) { return d.level; });
    if (!save("coins.svg", RenderLineChart(coins)) || !save("income.svg", RenderLineChart(income)) ||
        !save("bus.svg", RenderLineChart(bus)) || !save("stretches.svg", RenderSpanChart(StretchChart(timelines))) ||
        !save("run-length.svg", RenderLineChart(runLength)) || !save("level.svg", RenderLineChart(level))) {
        return false;
    }

    std::string md = "# Brellow balance\n\n";
    // The heading quotes the length of the first timeline for the whole set, so it holds for
    // timelines played with the same number of days.
    const int days = timelines.empty() ? 0 : timelines.front().days;
    double simulated = 0;
    long long ignored = 0;
    // The comma joins both sums into the single statement of the loop.
    for (const Timeline& t : timelines) simulated += t.simulatedSeconds, ignored += t.ignoredPresses;
    md += std::to_string(timelines.size()) + " profiles, " + std::to_string(days) + " calendar days each, " + Fixed(simulated / 3600, 1) +
          " hours of play in all (presses the game ignored: " + std::to_string(ignored) + ").\n\n";
    md += "## Targets\n\nA session stalls when it ends with nothing bought (upgrade or bus) and no income gained.\n\n"
          "| target | figure | met |\n|---|---|---|\n";
    for (const TargetCheck& c : CheckTargets(timelines)) md += "| " + c.target + " | " + c.figure + " | " + (c.met ? "yes" : "**no**") + " |\n";
    md += "\n## Milestones (play minutes, calendar day)\n\n" + MilestoneTable(timelines);
    md += "\n## Stalls\n\n" + StallTable(timelines);
    md += "\n## Coins by source (all days)\n\n" + SourceTable(timelines);
    // Days beyond the simulation are filled with dashes: a 14-day run has figures for days 1, 3, 7
    // and 14 if they were recorded.
    md += "\n## Income, level, runs' share of the day's coins, run length\n\n" + DayTable(timelines, {1, 3, 7, 14, 21, 30});
    md += "\n## Plots\n\n![coins](coins.svg)\n\n![income](income.svg)\n\n![bus](bus.svg)\n\n![stretches](stretches.svg)\n\n";
    // These names must match the ones used when the source charts were saved at the top.
    for (const Timeline& t : timelines) md += "![sources " + t.profile + "](sources-" + t.profile + ".svg)\n\n";
    md += "![run length](run-length.svg)\n\n![level](level.svg)\n\n";
    md += "Time series: runs-PROFILE.csv (one row a run), sessions-PROFILE.csv, days-PROFILE.csv, milestones.csv.\n";
    return save("report.md", md);
}

}  // namespace balance
