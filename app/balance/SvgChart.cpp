/*
 * Draws line, bar and span charts as standalone SVG text on a canvas of one fixed size. Each
 * renderer settles the value range, builds its scale functions from it and appends grid, data and
 * labels to one string; what comes later in the string is painted on top. Header opens the
 * document and the renderer itself adds the closing tag. Text from the caller passes through
 * Escape, while colours are put in as given.
 */
#include "balance/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace balance {

namespace {

constexpr double kWidth = 960, kHeight = 420;
// The right margin is wide because the legend or the marker labels go there. That leaves a plot of
// 960 - 90 - 190 = 680 by 420 - 40 - 50 = 330. Header spells out the canvas size again, so a new
// size has to be set there too.
constexpr double kLeft = 90, kRight = 190, kTop = 40, kBottom = 50;
constexpr double kPlotWidth = kWidth - kLeft - kRight, kPlotHeight = kHeight - kTop - kBottom;

// The size without its sign picks the unit, so -25000 gives "-25K"; 9999 is still written in full.
std::string Number(double value) {
    char text[32];
    const double a = std::fabs(value);
    if (a >= 1e9) std::snprintf(text, sizeof text, "%gB", value / 1e9);
    else if (a >= 1e6) std::snprintf(text, sizeof text, "%gM", value / 1e6);
    else if (a >= 1e4) std::snprintf(text, sizeof text, "%gK", value / 1e3);
    else std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// The format may take up to four doubles; printf ignores those it does not use. Output past 159
// characters is cut off, so texts of unknown length are joined on outside.
std::string Fmt(const char* format, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

/// Round tick values covering [low, high].
std::vector<double> Ticks(double low, double high) {
    if (high <= low) high = low + 1;
    const double raw = (high - low) / 6;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    // Takes the first of 1, 2, 5 or 10 times the power of ten that is no smaller than a sixth of
    // the range. For 0 to 95 raw is about 15.8 and the power 10, so the step is 20 and the ticks
    // are 0, 20, 40, 60 and 80.
    for (const double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * power >= raw) {
            step = f * power;
            break;
        }
    }
    std::vector<double> ticks;
    // The slack lets a last tick through that repeated adding has pushed just past `high`.
    for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9; v += step) ticks.push_back(v);
    return ticks;
}

std::string Header(const std::string& title) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"420\" viewBox=\"0 0 960 420\" "
           "font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"960\" height=\"420\" fill=\"#ffffff\"/>\n"
           "<text x=\"480\" y=\"22\" text-anchor=\"middle\" font-size=\"15\" font-weight=\"bold\">" +
           Escape(title) + "</text>\n";
}

std::string AxisLabels(const std::string& xLabel, const std::string& yLabel) {
    return "<text x=\"" + Fmt("%.0f", kLeft + kPlotWidth / 2) + "\" y=\"" + Fmt("%.0f", kHeight - 10) +
           "\" text-anchor=\"middle\">" + Escape(xLabel) + "</text>\n<text transform=\"translate(16 " +
           Fmt("%.0f", kTop + kPlotHeight / 2) + ") rotate(-90)\" text-anchor=\"middle\">" + Escape(yLabel) + "</text>\n";
}

std::string Legend(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string svg;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double y = kTop + 10 + 18.0 * static_cast<double>(i);
        svg += "<rect x=\"" + Fmt("%.0f", kWidth - kRight + 16) + "\" y=\"" + Fmt("%.0f", y - 9) +
               "\" width=\"12\" height=\"12\" fill=\"" + entries[i].second + "\"/><text x=\"" +
               Fmt("%.0f", kWidth - kRight + 34) + "\" y=\"" + Fmt("%.0f", y + 1) + "\">" + Escape(entries[i].first) + "</text>\n";
    }
    return svg;
}

}  // namespace

// Past the sixth colour the list starts over: index 6 gets the first one again.
const char* ProfileColor(std::size_t index) {
    static const char* const colors[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"};
    return colors[index % (sizeof colors / sizeof colors[0])];
}

std::string RenderLineChart(const LineChart& chart) {
    double xMin = 1e300, xMax = -1e300, yMin = 1e300, yMax = -1e300;
    // A log axis has no place for 0 or less, so such values are left out of both the y range and
    // the drawing.
    const auto usable = [&](double y) { return !chart.logY || y > 0; };
    for (const Series& s : chart.series) {
        for (const auto& [x, y] : s.points) {
            xMin = std::min(xMin, x);
            xMax = std::max(xMax, x);
            if (!usable(y)) continue;
            yMin = std::min(yMin, y);
            yMax = std::max(yMax, y);
        }
    }
    for (const Marker& m : chart.markers) {
        if (usable(m.value)) yMax = std::max(yMax, m.value);
    }
    if (xMin > xMax) xMin = 0, xMax = 1;
    if (yMin > yMax) yMin = chart.logY ? 1 : 0, yMax = 1;
    if (xMax <= xMin) xMax = xMin + 1;
    if (!chart.logY) yMin = std::min(0.0, yMin);
    // The log range is widened to whole decades, at least one: 30 to 4500 gives 1 and 4, so the
    // axis runs from 10 to 10000. If all values are 100, 2 and 2 become 2 and 3. The 1e-9 keeps
    // log10 finite on linear charts, where yMin may be 0.
    const double lowLog = std::floor(std::log10(std::max(yMin, 1e-9)));
    const double highLog = std::max(lowLog + 1, std::ceil(std::log10(std::max(yMax, 1e-9))));
    if (!chart.logY && yMax <= yMin) yMax = yMin + 1;
    const auto px = [&](double x) { return kLeft + (x - xMin) / (xMax - xMin) * kPlotWidth; };
    // y grows downwards in SVG, hence 1 - f. On a log axis from 10 to 10000 the value 100 gives f
    // = 1/3 and lands at 40 + 330 * 2/3 = 260. With logY set, callers must pass only values above
    // 0.
    const auto py = [&](double y) {
        const double f = chart.logY ? (std::log10(y) - lowLog) / (highLog - lowLog) : (y - yMin) / (yMax - yMin);
        return kTop + kPlotHeight * (1 - f);
    };

    std::string svg = Header(chart.title);
    svg += Fmt("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" stroke=\"#888888\"/>\n", kLeft, kTop,
               kPlotWidth, kPlotHeight);
    for (const double t : Ticks(xMin, xMax)) {
        svg += Fmt("<line x1=\"%.1f\" y1=\"%.0f\" x2=\"%.1f\" y2=\"%.0f\" stroke=\"#eeeeee\"/>", px(t), kTop, px(t), kTop + kPlotHeight);
        svg += "<text x=\"" + Fmt("%.1f", px(t)) + "\" y=\"" + Fmt("%.0f", kTop + kPlotHeight + 16) +
               "\" text-anchor=\"middle\">" + Number(t) + "</text>\n";
    }
    std::vector<double> yTicks;
    if (chart.logY) {
        for (double e = lowLog; e <= highLog; ++e) yTicks.push_back(std::pow(10.0, e));
    } else {
        yTicks = Ticks(yMin, yMax);
    }
    for (const double t : yTicks) {
        svg += Fmt("<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#eeeeee\"/>", kLeft, py(t), kLeft + kPlotWidth, py(t));
        svg += "<text x=\"" + Fmt("%.0f", kLeft - 6) + "\" y=\"" + Fmt("%.1f", py(t) + 4) + "\" text-anchor=\"end\">" +
               Number(t) + "</text>\n";
    }
    for (const Marker& m : chart.markers) {
        if (!usable(m.value)) continue;
        svg += Fmt("<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#bbbbbb\" stroke-dasharray=\"4 3\"/>", kLeft,
                   py(m.value), kLeft + kPlotWidth, py(m.value));
        svg += "<text x=\"" + Fmt("%.0f", kLeft + kPlotWidth + 4) + "\" y=\"" + Fmt("%.1f", py(m.value) + 4) +
               "\" fill=\"#777777\" font-size=\"10\">" + Escape(m.label) + "</text>\n";
    }
    std::vector<std::pair<std::string, std::string>> legend;
    for (const Series& s : chart.series) {
        std::string path;
        double lastY = 0;
        bool have = false;
        for (const auto& [x, y] : s.points) {
            if (!usable(y)) {
                // Lifts the pen: the next usable point begins a new piece with M, so the gap is
                // not bridged.
                have = false;
                continue;
            }
            // A step series holds the old value until the new x and then jumps: from (1, 10) to
            // (3, 20) it runs along y = 10 to x = 3, then up to 20.
            if (!have) path += Fmt("M%.1f %.1f", px(x), py(y));
            else if (s.step) path += Fmt(" L%.1f %.1f L%.1f %.1f", px(x), py(lastY), px(x), py(y));
            else path += Fmt(" L%.1f %.1f", px(x), py(y));
            lastY = y;
            have = true;
        }
        svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + s.color + "\" stroke-width=\"1.8\"/>\n";
        legend.emplace_back(s.name, s.color);
    }
    // The legend sits right of the plot, under the markers' labels when there are both.
    if (chart.markers.empty()) svg += Legend(legend);
    else {
        // Marker labels take the right margin, so the series names go in one row just above the
        // plot, each in its line's colour.
        std::string names;
        for (std::size_t i = 0; i < legend.size(); ++i) {
            names += "<tspan fill=\"" + legend[i].second + "\">" + Escape(legend[i].first) + "</tspan>  ";
        }
        svg += "<text x=\"" + Fmt("%.0f", kLeft) + "\" y=\"" + Fmt("%.0f", kTop - 6) + "\">" + names + "</text>\n";
    }
    svg += AxisLabels(chart.xLabel, chart.yLabel);
    return svg + "</svg>\n";
}

std::string RenderBarChart(const BarChart& chart) {
    double yMax = 0;
    for (std::size_t c = 0; c < chart.categories.size(); ++c) {
        double total = 0;
        // Missing and negative values count as 0, just as in the drawing loop below; if the two
        // differed, a stack could rise out of the frame.
        for (const BarStack& s : chart.stacks) total += c < s.values.size() ? std::max(0.0, s.values[c]) : 0.0;
        yMax = std::max(yMax, total);
    }
    if (yMax <= 0) yMax = 1;
    const std::vector<double> ticks = Ticks(0, yMax);
    // Ticks stops at or before the tallest stack, apart from its rounding slack, so that stack
    // fills the plot: with 95 the last tick is 80 and the scale still ends at 95.
    yMax = std::max(yMax, ticks.empty() ? yMax : ticks.back());
    const double slot = kPlotWidth / std::max<double>(1, static_cast<double>(chart.categories.size()));
    const auto py = [&](double y) { return kTop + kPlotHeight * (1 - y / yMax); };
    std::string svg = Header(chart.title);
    for (const double t : ticks) {
        svg += Fmt("<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#eeeeee\"/>", kLeft, py(t), kLeft + kPlotWidth, py(t));
        svg += "<text x=\"" + Fmt("%.0f", kLeft - 6) + "\" y=\"" + Fmt("%.1f", py(t) + 4) + "\" text-anchor=\"end\">" +
               Number(t) + "</text>\n";
    }
    // Thins the labels: up to 29 categories are all labelled, 30 get every second one and 45 every
    // third.
    const std::size_t labelEvery = std::max<std::size_t>(1, chart.categories.size() / 15);
    for (std::size_t c = 0; c < chart.categories.size(); ++c) {
        double base = 0;
        const double x = kLeft + slot * static_cast<double>(c) + slot * 0.15;
        for (const BarStack& s : chart.stacks) {
            const double v = c < s.values.size() ? std::max(0.0, s.values[c]) : 0.0;
            if (v > 0) {
                svg += Fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" ", x, py(base + v), slot * 0.7,
                           py(base) - py(base + v)) +
                       "fill=\"" + s.color + "\"/>";
            }
            // The next stack starts on top of this one, so the first stack listed lies at the
            // bottom.
            base += v;
        }
        if (c % labelEvery == 0) {
            svg += "<text x=\"" + Fmt("%.1f", x + slot * 0.35) + "\" y=\"" + Fmt("%.0f", kTop + kPlotHeight + 16) +
                   "\" text-anchor=\"middle\">" + Escape(chart.categories[c]) + "</text>\n";
        }
    }
    svg += Fmt("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" stroke=\"#888888\"/>\n", kLeft, kTop,
               kPlotWidth, kPlotHeight);
    std::vector<std::pair<std::string, std::string>> legend;
    for (const BarStack& s : chart.stacks) legend.emplace_back(s.name, s.color);
    svg += Legend(legend) + AxisLabels(chart.xLabel, chart.yLabel);
    return svg + "</svg>\n";
}

std::string RenderSpanChart(const SpanChart& chart) {
    const double rowHeight = kPlotHeight / std::max<double>(1, static_cast<double>(chart.rows.size()));
    const double xMax = chart.xMax > 0 ? chart.xMax : 1;
    // The clamp cuts spans at the edges of the plot: with xMax 30 a span from 28 to 35 is drawn
    // from 724.7 to 770.
    const auto px = [&](double x) { return kLeft + std::clamp(x / xMax, 0.0, 1.0) * kPlotWidth; };
    std::string svg = Header(chart.title);
    for (const double t : Ticks(0, xMax)) {
        svg += Fmt("<line x1=\"%.1f\" y1=\"%.0f\" x2=\"%.1f\" y2=\"%.0f\" stroke=\"#eeeeee\"/>", px(t), kTop, px(t), kTop + kPlotHeight);
        svg += "<text x=\"" + Fmt("%.1f", px(t)) + "\" y=\"" + Fmt("%.0f", kTop + kPlotHeight + 16) +
               "\" text-anchor=\"middle\">" + Number(t) + "</text>\n";
    }
    for (std::size_t r = 0; r < chart.rows.size(); ++r) {
        const double y = kTop + rowHeight * static_cast<double>(r);
        svg += "<text x=\"" + Fmt("%.0f", kLeft - 6) + "\" y=\"" + Fmt("%.1f", y + rowHeight * 0.6) +
               "\" text-anchor=\"end\" font-size=\"11\">" + Escape(chart.rows[r].label) + "</text>\n";
        for (const Span& s : chart.rows[r].spans) {
            // An empty or reversed span would give a zero or negative width, and SVG does not
            // allow a negative one.
            if (s.to <= s.from) continue;
            svg += Fmt("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" ", px(s.from), y + rowHeight * 0.15,
                       px(s.to) - px(s.from), rowHeight * 0.7) +
                   "fill=\"" + s.color + "\"/>";
        }
    }
    svg += Fmt("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" stroke=\"#888888\"/>\n", kLeft, kTop,
               kPlotWidth, kPlotHeight);
    // Spans are drawn by colour alone, so the names for the colours come from the caller's legend.
    svg += Legend(chart.legend) + AxisLabels(chart.xLabel, "");
    return svg + "</svg>\n";
}

}  // namespace balance
