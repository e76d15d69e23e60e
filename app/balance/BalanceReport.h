// Everything brellow-balance writes for a set of played profiles: the CSV
// time series, the SVG plots and report.md with the milestone table, the
// stall figures and the economy's targets.
#pragma once

#include "balance/Timeline.h"

#include <string>
#include <vector>

namespace balance {

/// Writes into `directory` (made when missing); false with `error` when a file cannot be written.
bool WriteReport(const std::vector<Timeline>& timelines, const std::string& directory, std::string& error);

}  // namespace balance
