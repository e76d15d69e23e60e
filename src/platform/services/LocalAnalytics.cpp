#include "platform/services/LocalAnalytics.h"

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
    return "unknown";
}

}  // namespace

void LocalProgressionAnalytics::AddProgressionEvent(engine::ProgressionStatus status, std::string_view name,
                                                    std::optional<int> value) {
    nlohmann::ordered_json line;
    line["service"] = "progression";
    line["status"] = StatusName(status);
    line["event"] = std::string(name);
    if (value) line["value"] = *value;
    log_.Append(line.dump());
}

void LocalAppEventAnalytics::Initialize(std::function<void()> onInitialized) {
    initialized_ = true;
    if (onInitialized) onInitialized();
}

void LocalAppEventAnalytics::ActivateApp() {
    nlohmann::ordered_json line;
    line["service"] = "appEvents";
    line["event"] = "activateApp";
    log_.Append(line.dump());
}

void LocalAppEventAnalytics::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                         std::span<const engine::AppEventParameter> parameters) {
    nlohmann::ordered_json line;
    line["service"] = "appEvents";
    line["event"] = std::string(name);
    if (valueToSum) line["valueToSum"] = *valueToSum;
    if (!parameters.empty()) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        for (const engine::AppEventParameter& p : parameters) fields[std::string(p.name)] = p.value;
        line["parameters"] = std::move(fields);
    }
    log_.Append(line.dump());
}

}  // namespace platform
