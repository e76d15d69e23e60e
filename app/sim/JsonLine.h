// Builds one JSON object on one line, fields in the order added:
//   {"key": "HighScore", "value": 120}
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

class JsonLine {
public:
    JsonLine& Add(std::string_view field, std::string_view text);
    JsonLine& Add(std::string_view field, const char* text) { return Add(field, std::string_view(text)); }
    JsonLine& Add(std::string_view field, double number);
    JsonLine& Add(std::string_view field, float number);
    JsonLine& Add(std::string_view field, int number) { return Add(field, static_cast<long long>(number)); }
    JsonLine& Add(std::string_view field, long long number);
    JsonLine& Add(std::string_view field, bool value);
    JsonLine& Add(std::string_view field, const std::vector<std::string>& texts);
    /// Adds already-formatted JSON (an object or array).
    JsonLine& AddRaw(std::string_view field, std::string_view json);

    [[nodiscard]] std::string str() const { return text_ + "}"; }

    /// `text` as a quoted JSON string.
    [[nodiscard]] static std::string Quote(std::string_view text);
    /// Shortest text that reads back as the same number.
    [[nodiscard]] static std::string Number(double value);
    [[nodiscard]] static std::string Number(float value);

private:
    JsonLine& Field(std::string_view field);
    std::string text_ = "{";
};

}  // namespace sim
