/*
 * Reads JSON data files into typed values and collects faults as lines of text instead of
 * throwing. A DataFile parses the text and owns the document; root() hands out a DataNode, from
 * which Object, Array and Members lead to nested nodes. A node only points into the document and
 * to the shared DataErrors, so both must outlive it. Readers return a usable value even after a
 * fault, so one load can report many faults, and the caller has to look at the collected errors
 * before relying on the result.
 */
#include "game/data/DataReader.h"

#include "engine/ReadFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace brellow::data {

using json = engine::Json;

// A line reads "file: entry: field: expected"; callers put "-" where there is no entry or field to
// name.
void DataErrors::Add(std::string_view file, std::string_view entry, std::string_view field, std::string_view expected) {
    std::string line;
    line.append(file).append(": ").append(entry).append(": ").append(field).append(": ").append(expected);
    messages_.push_back(std::move(line));
}

std::string DataErrors::Report() const {
    std::string out;
    for (const std::string& m : messages_) out.append(m).append("\n");
    return out;
}

// `value` may be null, standing for a node that was missing or of the wrong kind. Reading from
// such a node gives default values and adds no further faults, so one missing object is not
// followed by a report for each of its fields.
DataNode::DataNode(const json* value, std::string file, std::string entry, DataErrors* errors)
    : value_(value), file_(std::move(file)), entry_(std::move(entry)), errors_(errors) {}

bool DataNode::IsObject() const { return value_ && value_->is_object(); }

bool DataNode::Has(std::string_view field) const {
    return IsObject() && value_->find(std::string(field)) != value_->end();
}

// Reports each field of the node that is not in `known`, which catches a misspelt optional field
// that would otherwise silently take its fallback.
void DataNode::OnlyFields(std::initializer_list<std::string_view> known) const {
    if (!IsObject()) return;  // the missing or wrong node was reported already
    std::string list;
    for (const std::string_view name : known) list.append(list.empty() ? "" : ", ").append(name);
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool found = false;
        for (const std::string_view name : known) found = found || it.key() == name;
        if (!found) Fail(it.key(), "no such field (known: " + list + ")");
    }
}

void DataNode::Fail(std::string_view field, std::string_view expected) const { errors_->Add(file_, entry_, field, expected); }

// Sorts a failed read into three cases: present but unsuitable, missing from an existing object,
// and missing because the parent is, which stays silent.
void DataNode::Wrong(std::string_view field, bool present, const std::string& expected) const {
    if (present) Fail(field, expected);
    else if (IsObject()) Fail(field, expected + " (missing)");  // a missing parent was reported already
}

// Returns the field's value or null. With `required` false a missing field is not reported here:
// the caller either uses a fallback or calls Wrong, which builds its text only then.
const json* DataNode::Field(std::string_view field, bool required, std::string_view expected) const {
    if (!IsObject()) return nullptr;  // the missing parent was reported already
    const auto it = value_->find(std::string(field));
    if (it == value_->end()) {
        if (required) Fail(field, std::string(expected) + " (missing)");
        return nullptr;
    }
    return &*it;
}

namespace {

// A limit at the edge of the int range, or beyond 1e29 either way for floats, counts as no limit
// and is left out. An integer from 0 to INT_MAX is described as "an integer of at least 0".
std::string RangeText(const char* kind, double min, double max, bool integer) {
    char buffer[128];
    const bool hasMin = integer ? min > INT_MIN : min > -1e29;
    const bool hasMax = integer ? max < INT_MAX : max < 1e29;
    if (hasMin && hasMax) std::snprintf(buffer, sizeof buffer, "%s from %g to %g", kind, min, max);
    else if (hasMin) std::snprintf(buffer, sizeof buffer, "%s of at least %g", kind, min);
    else if (hasMax) std::snprintf(buffer, sizeof buffer, "%s of at most %g", kind, max);
    else std::snprintf(buffer, sizeof buffer, "%s", kind);
    return buffer;
}

// A number written as 3.0 is a float in JSON and is refused. The range is tested before narrowing
// to int, and `out` changes only on success, which is how IntOr keeps its fallback.
bool ReadInt(const json& v, int min, int max, int& out) {
    if (!v.is_number_integer()) return false;
    const auto n = v.get<long long>();
    if (n < min || n > max) return false;
    out = static_cast<int>(n);
    return true;
}

// Takes integers as well, so 2 is fine where 2.0 is meant. The limits are compared in double,
// before the value is narrowed.
bool ReadFloat(const json& v, float min, float max, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (d < min || d > max) return false;
    out = static_cast<float>(d);
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ReadColor(const json& v, engine::Color& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        // Alpha starts at 1 and stays so when the colour gives three channels only.
        float c[4] = {1, 1, 1, 1};
        // The pair for channel i starts at 1 + 2i, past the '#': 7 characters give three channels,
        // 9 give four. "#FF8000" becomes 1, 128/255 (about 0.502), 0 and alpha 1.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]);
            const int lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!ReadFloat(v[i], 0.0f, 1.0f, c[i])) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// The length must match exactly. A bad element ends the read with the earlier slots already
// written, so [1, "x", 3] read as a Vec3 is reported and returns (1, 0, 0).
bool ReadFloats(const json& v, std::size_t count, float* out) {
    if (!v.is_array() || v.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadFloat(v[i], -1e30f, 1e30f, out[i])) return false;
    }
    return true;
}

constexpr const char* kColorText = "a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";

}  // namespace

// The texts of what was expected are made only for a fault: formatting them
// for every good value was a good part of a web start.

int DataNode::Int(std::string_view field, int min, int max) const {
    const json* v = Field(field, false, {});
    int out = 0;
    // A missing and an unsuitable value both return 0; Wrong words the two differently.
    if (!v || !ReadInt(*v, min, max, out)) Wrong(field, v != nullptr, RangeText("an integer", min, max, true));
    return out;
}

int DataNode::IntOr(std::string_view field, int fallback, int min, int max) const {
    const json* v = Field(field, false, {});
    if (!v) return fallback;
    int out = fallback;
    // Only an absent field takes the fallback silently; a present one that does not fit is
    // reported, and the fallback is returned as well.
    if (!ReadInt(*v, min, max, out)) Fail(field, RangeText("an integer", min, max, true));
    return out;
}

float DataNode::Float(std::string_view field, float min, float max) const {
    const json* v = Field(field, false, {});
    float out = 0;
    if (!v || !ReadFloat(*v, min, max, out)) Wrong(field, v != nullptr, RangeText("a number", min, max, false));
    return out;
}

float DataNode::FloatOr(std::string_view field, float fallback, float min, float max) const {
    const json* v = Field(field, false, {});
    if (!v) return fallback;
    float out = fallback;
    if (!ReadFloat(*v, min, max, out)) Fail(field, RangeText("a number", min, max, false));
    return out;
}

bool DataNode::Bool(std::string_view field) const {
    // The expected text is a plain literal, so Field can report a missing field itself without any
    // formatting.
    const json* v = Field(field, true, "true or false");
    if (!v) return false;
    if (!v->is_boolean()) {
        Fail(field, "true or false");
        return false;
    }
    return v->get<bool>();
}

bool DataNode::BoolOr(std::string_view field, bool fallback) const {
    const json* v = Field(field, false, {});
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Fail(field, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string DataNode::String(std::string_view field, bool allowEmpty) const {
    const char* expected = allowEmpty ? "a text" : "a non-empty text";
    const json* v = Field(field, true, expected);
    if (!v) return {};
    if (!v->is_string() || (!allowEmpty && v->get_ref<const std::string&>().empty())) {
        Fail(field, expected);
        return {};
    }
    return v->get<std::string>();
}

std::string DataNode::StringOr(std::string_view field, std::string_view fallback) const {
    const json* v = Field(field, false, {});
    if (!v) return std::string(fallback);
    // An empty text counts as given and is returned as it is; only another JSON type is a fault.
    if (!v->is_string()) {
        Fail(field, "a text");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

engine::Vec3 DataNode::Vec3(std::string_view field) const {
    const json* v = Field(field, true, "[x, y, z]");
    float f[3] = {0, 0, 0};
    if (v && !ReadFloats(*v, 3, f)) Fail(field, "[x, y, z]");
    return {f[0], f[1], f[2]};
}

engine::Vec3 DataNode::Vec3Or(std::string_view field, engine::Vec3 fallback) const {
    // The fallback is for an absent field only. A malformed one is reported by Vec3 and returns
    // what Vec3 made of it, not the fallback.
    return Has(field) ? Vec3(field) : fallback;
}

engine::Vec2 DataNode::Vec2(std::string_view field) const {
    const json* v = Field(field, true, "[x, y]");
    float f[2] = {0, 0};
    if (v && !ReadFloats(*v, 2, f)) Fail(field, "[x, y]");
    return {f[0], f[1]};
}

engine::Color DataNode::Color(std::string_view field) const {
    const json* v = Field(field, true, kColorText);
    engine::Color out;
    if (v && !ReadColor(*v, out)) Fail(field, kColorText);
    return out;
}

engine::Color DataNode::ColorOr(std::string_view field, engine::Color fallback) const {
    return Has(field) ? Color(field) : fallback;
}

engine::Curve DataNode::Curve(std::string_view field) const {
    constexpr const char* expected = "a curve: [[time, value, inTangent, outTangent], ...] sorted by time";
    const json* v = Field(field, true, expected);
    if (!v) return {};
    std::vector<engine::CurveKey> keys;
    bool good = v->is_array() && !v->empty();
    // Each key needs four numbers and a time strictly after the one before: times 0, 0.5, 0.5 fail
    // at the third key. One bad key rejects the whole curve, and an empty list is refused too.
    for (std::size_t i = 0; good && i < v->size(); ++i) {
        float f[4];
        good = ReadFloats((*v)[i], 4, f) && (keys.empty() || f[0] > keys.back().time);
        if (good) keys.push_back({f[0], f[1], f[2], f[3]});
    }
    if (!good) {
        Fail(field, expected);
        return {};
    }
    return engine::Curve(std::move(keys));
}

// Returns a node in any case, with a null value after a fault. Its entry name grows as a path:
// "bus" below the top, then "bus.engine" one level deeper.
DataNode DataNode::Object(std::string_view field) const {
    const json* v = Field(field, true, "an object");
    if (v && !v->is_object()) {
        Fail(field, "an object");
        v = nullptr;
    }
    return DataNode(v, file_, entry_ == "-" ? std::string(field) : entry_ + "." + std::string(field), errors_);
}

// Reads a list of objects, one node per element. An element is named in reports by its non-empty
// "name" text, otherwise by its place, such as "levels[2]".
std::vector<DataNode> DataNode::Array(std::string_view field, std::size_t minCount) const {
    const json* v = Field(field, false, {});
    std::vector<DataNode> out;
    if (!v || !v->is_array() || v->size() < minCount) {
        Wrong(field, v != nullptr, minCount ? "a list of at least " + std::to_string(minCount) + " entries" : "a list");
        return out;
    }
    const std::string prefix = entry_ == "-" ? std::string(field) : entry_ + "." + std::string(field);
    out.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& element = (*v)[i];
        const json* name = nullptr;
        if (element.is_object()) {
            const auto it = element.find("name");
            if (it != element.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) name = &*it;
        }
        std::string entry = name ? name->get<std::string>() : prefix + "[" + std::to_string(i) + "]";
        // Its own fields are never reported (there are none), so the shape is reported here.
        if (!element.is_object()) Fail(std::string(field) + "[" + std::to_string(i) + "]", "an object");
        // An element of the wrong shape is added as well, so positions in the result match
        // positions in the file.
        out.emplace_back(&element, file_, std::move(entry), errors_);
    }
    return out;
}

std::vector<std::pair<std::string, DataNode>> DataNode::Members(std::string_view field) const {
    const json* v = Field(field, true, "an object");
    std::vector<std::pair<std::string, DataNode>> out;
    if (!v) return out;
    if (!v->is_object()) {
        Fail(field, "an object");
        return out;
    }
    for (auto it = v->begin(); it != v->end(); ++it) {
        if (!it.value().is_object()) Fail(std::string(field) + "." + it.key(), "an object");
        // The key alone is the entry name, without the path that Object and Array build. Members
        // that are not objects have been reported and are still returned.
        out.emplace_back(it.key(), DataNode(&it.value(), file_, it.key(), errors_));
    }
    return out;
}

// Returns either the full list or an empty one. An empty list in the file is accepted, so only the
// errors tell it from a fault.
std::vector<int> DataNode::IntArray(std::string_view field, int min, int max) const {
    const json* v = Field(field, false, {});
    std::vector<int> out;
    bool good = v && v->is_array();
    for (std::size_t i = 0; good && i < v->size(); ++i) {
        int n = 0;
        good = ReadInt((*v)[i], min, max, n);
        // Also adds the 0 left by a refused element; the clear below removes it with the rest.
        out.push_back(n);
    }
    if (!good) {
        Wrong(field, v != nullptr, "a list of " + RangeText("integers", min, max, true));
        out.clear();
    }
    return out;
}

std::vector<std::string> DataNode::StringArray(std::string_view field, std::size_t minCount) const {
    const json* v = Field(field, false, {});
    std::vector<std::string> out;
    bool good = v && v->is_array() && v->size() >= minCount;
    for (std::size_t i = 0; good && i < v->size(); ++i) {
        // Empty texts are refused like other types, and one of them empties the whole result.
        good = (*v)[i].is_string() && !(*v)[i].get_ref<const std::string&>().empty();
        if (good) out.push_back((*v)[i].get<std::string>());
    }
    if (!good) {
        Wrong(field, v != nullptr, "a list of at least " + std::to_string(minCount) + " non-empty texts");
        out.clear();
    }
    return out;
}

DataFile::DataFile(const std::string& directory, const std::string& name, DataErrors& errors) : name_(name), errors_(&errors) {
    std::string text;
    if (!engine::ReadFile(directory + "/" + name, text)) {
        errors.Add(name, "-", "-", "a readable file in " + directory);
        // Without Parse no document is set, so root() gives a null node whose readers stay silent
        // after this one report.
        return;
    }
    Parse(text);
}

// Takes the text itself instead of a path; the unnamed bool only tells this constructor from the
// one above.
DataFile::DataFile(std::string_view text, const std::string& name, DataErrors& errors, bool) : name_(name), errors_(&errors) {
    Parse(text);
}

DataFile::~DataFile() = default;
// Moving passes on the document's pointer and leaves the document where it is, so nodes already
// handed out still point to it.
DataFile::DataFile(DataFile&&) noexcept = default;

namespace {

// Listens to a parse only for its first syntax error (the events are not needed).
struct SyntaxErrorFinder final : nlohmann::json_sax<json> {
    std::size_t position = 0;
    std::string message;

    // Returning true lets the parser go on to the next event.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception& error) override {
        position = at;
        message = error.what();
        // Ends the parse, so the first error is the one kept.
        return false;
    }
};

// "valid JSON (line L, column C: what is wrong)", counted from 1 in bytes.
std::string SyntaxError(std::string_view text) {
    // The text is parsed a second time here, which happens only for a file already known to be
    // broken.
    SyntaxErrorFinder finder;
    (void)json::sax_parse(text.begin(), text.end(), &finder);
    // The parser counts the character it stopped at.
    const std::size_t at = std::min(finder.position > 0 ? finder.position - 1 : 0, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // nlohmann's text: "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
    std::string what = finder.message;
    // Cuts everything up to the first ": ", since the position in that part is already given by
    // our own line and column.
    if (const std::size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
    return "valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what + ")";
}

}  // namespace

void DataFile::Parse(std::string_view text) {
    // The last argument turns exceptions off: bad text gives a discarded value without a reason,
    // which is why SyntaxError has to look for it.
    auto parsed = std::make_unique<json>(json::parse(text.begin(), text.end(), nullptr, false));
    if (parsed->is_discarded()) {
        errors_->Add(name_, "-", "-", SyntaxError(text));
        return;
    }
    // A list or a bare value is valid JSON but has no named fields for a DataNode to read.
    if (!parsed->is_object()) {
        errors_->Add(name_, "-", "-", "a JSON object at the top");
        return;
    }
    // Reached only with a parsed object, so ok_ is not set here for a document of any other shape.
    json_ = std::move(parsed);
    ok_ = true;
}

// The entry "-" marks the top level; Object and Array look for it and leave it out of the paths
// they build.
DataNode DataFile::root() const { return DataNode(json_.get(), name_, "-", errors_); }

}  // namespace brellow::data
