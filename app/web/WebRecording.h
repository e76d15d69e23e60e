// The page's ?record option: the session recorded as a brellow-sim script
// (sim::RecordedSession) with its trace, both kept in memory, so a tester can
// download a bug report in one file (the debug view offers Download()).
#pragma once

#include "sim/RecordedSession.h"
#include "sim/TraceWriter.h"

#include <string>

namespace web {

class WebRecording {
public:
    /// Whether the page's address asks for a recording (…/?record).
    [[nodiscard]] static bool Requested();

    /// `realClock` (kept) gives the start, the zone and the time spent hidden.
    explicit WebRecording(const engine::WallClock& realClock);

    [[nodiscard]] sim::RecordedSession& session() { return session_; }
    /// The events as brellow-sim --trace writes them, kept with the script.
    [[nodiscard]] sim::TraceWriter& trace() { return trace_; }
    [[nodiscard]] const std::string& traceText() const { return traceText_; }

    /// The recording up to now as a script that ends by dumping the state.
    [[nodiscard]] std::string Script();
    /// Offers Script() to the player as a file download (brellow-session-….txt).
    void Download();

private:
    std::string script_;
    std::string traceText_;
    sim::RecordedSession session_;
    sim::TraceWriter trace_;
};

}  // namespace web
