// Reading designer data (assets/data/*.json) with every fault reported as
//   file: entry: field: what was expected
// A reader never throws (the web build has no exceptions): a missing or
// wrong field is recorded in DataErrors and a neutral value returned, so a
// loader reads the whole file and the caller refuses to start when any
// error was recorded.
#pragma once

#include "engine/Curve.h"
#include "engine/Math.h"

#include "engine/Json.h"

#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brellow::data {

class DataErrors {
public:
    void Add(std::string_view file, std::string_view entry, std::string_view field, std::string_view expected);
    [[nodiscard]] bool empty() const { return messages_.empty(); }
    [[nodiscard]] const std::vector<std::string>& messages() const { return messages_; }
    /// Every message, one a line.
    [[nodiscard]] std::string Report() const;

private:
    std::vector<std::string> messages_;
};

/// A JSON value with its place: the file, the entry (a name or index path)
/// and the errors list. Cheap to copy; valid while its DataFile lives.
class DataNode {
public:
    DataNode(const engine::Json* value, std::string file, std::string entry, DataErrors* errors);

    [[nodiscard]] bool Has(std::string_view field) const;
    [[nodiscard]] bool IsObject() const;
    [[nodiscard]] const std::string& entry() const { return entry_; }

    /// Required fields; out of range or missing values are reported.
    [[nodiscard]] int Int(std::string_view field, int min = INT_MIN, int max = INT_MAX) const;
    [[nodiscard]] float Float(std::string_view field, float min = -1e30f, float max = 1e30f) const;
    [[nodiscard]] bool Bool(std::string_view field) const;
    [[nodiscard]] std::string String(std::string_view field, bool allowEmpty = false) const;
    [[nodiscard]] engine::Vec3 Vec3(std::string_view field) const;   ///< [x, y, z]
    [[nodiscard]] engine::Vec2 Vec2(std::string_view field) const;   ///< [x, y]
    [[nodiscard]] engine::Color Color(std::string_view field) const; ///< "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1
    /// [[time, value, inTangent, outTangent], ...] sorted by time, at least one key.
    [[nodiscard]] engine::Curve Curve(std::string_view field) const;

    /// Optional fields: the fallback when absent, reported when present but wrong.
    [[nodiscard]] int IntOr(std::string_view field, int fallback, int min = INT_MIN, int max = INT_MAX) const;
    [[nodiscard]] float FloatOr(std::string_view field, float fallback, float min = -1e30f, float max = 1e30f) const;
    [[nodiscard]] bool BoolOr(std::string_view field, bool fallback) const;
    [[nodiscard]] std::string StringOr(std::string_view field, std::string_view fallback) const;
    [[nodiscard]] engine::Vec3 Vec3Or(std::string_view field, engine::Vec3 fallback) const;
    [[nodiscard]] engine::Color ColorOr(std::string_view field, engine::Color fallback) const;

    /// A nested object; reported (and an empty node returned) when missing.
    [[nodiscard]] DataNode Object(std::string_view field) const;
    /// Elements of an array field; `minCount` and more expected. Each element's
    /// entry is "<this entry>.<field>[i]", or its "name" when it has one.
    [[nodiscard]] std::vector<DataNode> Array(std::string_view field, std::size_t minCount = 0) const;
    /// Members of an object field, in file order, each with its key as entry.
    [[nodiscard]] std::vector<std::pair<std::string, DataNode>> Members(std::string_view field) const;
    /// Texts of an array field (non-empty texts, at least `minCount`).
    [[nodiscard]] std::vector<std::string> StringArray(std::string_view field, std::size_t minCount = 0) const;
    /// Numbers of an array field.
    [[nodiscard]] std::vector<int> IntArray(std::string_view field, int min = INT_MIN, int max = INT_MAX) const;

    /// Reports every field of this object that is not in `known` (a typo
    /// would otherwise leave a value silently at its default).
    void OnlyFields(std::initializer_list<std::string_view> known) const;

    /// Reports a rule that spans fields (e.g. passengerLimit <= maxPassengerLimit).
    void Fail(std::string_view field, std::string_view expected) const;

private:
    [[nodiscard]] const engine::Json* Field(std::string_view field, bool required, std::string_view expected) const;
    /// Reports `field` as wrong when `present`, else as missing (unless this node itself is).
    void Wrong(std::string_view field, bool present, const std::string& expected) const;

    const engine::Json* value_;
    std::string file_;
    std::string entry_;
    DataErrors* errors_;
};

/// One parsed data file. Its root node's entry is "-".
class DataFile {
public:
    /// Reads and parses `directory/name`; a missing or malformed file is reported.
    DataFile(const std::string& directory, const std::string& name, DataErrors& errors);
    /// Parses `text` as if it were the file `name` (tests, embedded data).
    DataFile(std::string_view text, const std::string& name, DataErrors& errors, bool fromText);
    ~DataFile();
    DataFile(DataFile&&) noexcept;

    [[nodiscard]] bool ok() const { return ok_; }
    [[nodiscard]] DataNode root() const;

private:
    void Parse(std::string_view text);
    std::unique_ptr<engine::Json> json_;
    std::string name_;
    DataErrors* errors_;
    bool ok_ = false;
};

}  // namespace brellow::data
