/*
 * Turns each progression or app event into one JSON object and appends its text to the sink the
 * service was given. A line is built afresh in each call, so no state carries from one event to
 * the next. Logging doesn't depend on the initialized flags: an event sent before Initialize is
 * written too.
 */
#include "platform/services/LocalAnalytics.h"

#include "engine/Json.h"

#include <nlohmann/json.hpp>

#include <string>

namespace platform {

namespace {

const char* StatusName(engine::ProgressionStatus status) {
    switch (status) {
        case engine::ProgressionStatus::Start: return "start";
        case engine::ProgressionStatus::Complete: return "complete";
        case engine::ProgressionStatus::Fail: return "fail";
    }
    // Reached for a value outside the three cases, so such an event is still logged.
    return "unknown";
}

}  // namespace

void LocalProgressionAnalytics::AddProgressionEvent(engine::ProgressionStatus status, std::string_view name,
                                                    std::optional<int> value) {
    engine::Json line;
    line["service"] = "progression";
    line["status"] = StatusName(status);
    line["event"] = std::string(name);
    // Tests presence, not the number: a value of 0 is still written.
    if (value) line["value"] = *value;
    log_.Append(line.dump());
}

void LocalAppEventAnalytics::Initialize(std::function<void()> onInitialized) {
    initialized_ = true;
    // The flag is already set here, so a callback that asks IsInitialized gets true.
    if (onInitialized) onInitialized();
}

void LocalAppEventAnalytics::ActivateApp() {
    engine::Json line;
    line["service"] = "appEvents";
    line["event"] = "activateApp";
    log_.Append(line.dump());
}

void LocalAppEventAnalytics::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                         std::span<const engine::AppEventParameter> parameters) {
    engine::Json line;
    line["service"] = "appEvents";
    line["event"] = std::string(name);
    if (valueToSum) line["valueToSum"] = *valueToSum;
    if (!parameters.empty()) {
        engine::Json fields = engine::Json::object();
        // Keyed by name: of two parameters with the same name, the later one's value stays.
        for (const engine::AppEventParameter& p : parameters) fields[std::string(p.name)] = p.value;
        line["parameters"] = std::move(fields);
    }
    log_.Append(line.dump());
}

}  // namespace platform
