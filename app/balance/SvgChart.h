// Plain SVG charts for the balance report, written by hand: lines (with an
// optional log scale and marked levels), stacked bars and spans on rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace balance {

struct Series {
    std::string name;
    std::string color;  ///< "#RRGGBB"
    std::vector<std::pair<double, double>> points;  ///< (x, y) in x order
    bool step = false;  ///< holds each value until the next point
};

/// A level across the chart, such as a bus's price.
struct Marker {
    double value = 0;
    std::string label;
};

struct LineChart {
    std::string title, xLabel, yLabel;
    bool logY = false;  ///< values at or below 0 are left out
    std::vector<Series> series;
    std::vector<Marker> markers;
};

struct BarStack {
    std::string name, color;
    std::vector<double> values;  ///< one per category
};

struct BarChart {
    std::string title, xLabel, yLabel;
    std::vector<std::string> categories;
    std::vector<BarStack> stacks;
};

struct Span {
    double from = 0, to = 0;
    std::string color;
};

struct SpanRow {
    std::string label;
    std::vector<Span> spans;
};

struct SpanChart {
    std::string title, xLabel;
    double xMax = 1;
    std::vector<SpanRow> rows;
    std::vector<std::pair<std::string, std::string>> legend;  ///< (name, colour)
};

[[nodiscard]] std::string RenderLineChart(const LineChart& chart);
[[nodiscard]] std::string RenderBarChart(const BarChart& chart);
[[nodiscard]] std::string RenderSpanChart(const SpanChart& chart);

/// The profiles' colours, in profile order (cycled).
[[nodiscard]] const char* ProfileColor(std::size_t index);

}  // namespace balance
