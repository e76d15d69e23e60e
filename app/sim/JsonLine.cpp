/*
 * Builds a JSON object in one string that starts with the opening brace. Each Add lets Field write
 * the separator and the name, appends its value and returns the object for chaining. The closing
 * brace goes only into the copy that str() returns, so fields can still follow a call to it.
 * Repeated names are not merged, and AddRaw's text goes in unquoted, so it must already be valid
 * JSON.
 */
#include "sim/JsonLine.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace sim {

std::string JsonLine::Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

namespace {
// Kept generic so that a float is not widened first: 0.1f gives 0.1, but as a double it would give
// 0.10000000149011612.
template <typename T>
std::string Shortest(T value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}
}  // namespace

std::string JsonLine::Number(double value) { return Shortest(value); }
std::string JsonLine::Number(float value) { return Shortest(value); }

JsonLine& JsonLine::Field(std::string_view field) {
    // A length of 1 means only the opening brace is there, so the first field gets no comma.
    if (text_.size() > 1) text_ += ", ";
    text_ += Quote(field);
    text_ += ": ";
    return *this;
}

JsonLine& JsonLine::Add(std::string_view field, std::string_view text) {
    Field(field).text_ += Quote(text);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view field, double number) {
    Field(field).text_ += Number(number);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view field, float number) {
    Field(field).text_ += Number(number);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view field, long long number) {
    Field(field).text_ += std::to_string(number);
    return *this;
}

JsonLine& JsonLine::Add(std::string_view field, bool value) {
    Field(field).text_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::Add(std::string_view field, const std::vector<std::string>& texts) {
    Field(field).text_ += "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i) text_ += ", ";
        text_ += Quote(texts[i]);
    }
    text_ += "]";
    return *this;
}

JsonLine& JsonLine::AddRaw(std::string_view field, std::string_view json) {
    Field(field).text_ += json;
    return *this;
}

}  // namespace sim
