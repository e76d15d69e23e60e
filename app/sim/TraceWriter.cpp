#include "sim/TraceWriter.h"

#include "sim/JsonLine.h"

#include <cmath>

namespace sim {

TraceWriter::TraceWriter(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

TraceWriter::~TraceWriter() {
    if (file_) std::fclose(file_);
}

void TraceWriter::Record(std::string_view kind, std::string_view name) { Write(kind, name, nullptr); }
void TraceWriter::Record(std::string_view kind, std::string_view name, double value) { Write(kind, name, &value); }

void TraceWriter::Write(std::string_view kind, std::string_view name, const double* value) {
    if (!file_) return;
    JsonLine line;
    // Microseconds are plenty; they hide the float sum's last digits.
    line.Add("frame", static_cast<long long>(frame_)).Add("time", std::round(time_ * 1e6) / 1e6).Add("kind", kind).Add("name", name);
    if (value) line.Add("value", *value);
    line.Add("session", static_cast<long long>(session_));
    const std::string text = line.str();
    std::fprintf(file_, "%s\n", text.c_str());
    std::fflush(file_);
}

}  // namespace sim
