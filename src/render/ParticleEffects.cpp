/*
 * Keeps the table of effect templates and merges designer JSON into it. LoadJson parses the text,
 * copies the current table and lets a Reader apply each entry to a copy of its template,
 * collecting faults as it goes. The merged table replaces the old one only when no fault was
 * found, so a load takes effect whole or not at all. Templates are changed in place or appended,
 * never removed or reordered, so an index from Find still means the same template after a later
 * load.
 */
#include "render/ParticleEffects.h"

#include "engine/Json.h"

#include <nlohmann/json.hpp>

namespace render {
namespace {

using engine::Json;

// Has to list each field that Read handles: one missing here would be reported as unknown. "name"
// is listed too, although LoadJson reads it itself.
constexpr const char* kFields[] = {"name",     "rate",      "burst",          "duration", "lifetimeMin", "lifetimeMax",
                                   "speedMin", "speedMax",  "direction",      "spread",   "spawnRadius", "spawnBox",
                                   "gravity",  "drag",      "localDirection", "startSize", "endSize",    "endColor",
                                   "stretch",  "additive"};

/// Reads the fields of one template, each fault as `file: entry: field: what was expected`.
struct Reader {
    // Both references must outlive the Reader; LoadJson makes one for a single Read call.
    const Json& entry;
    std::string where;  ///< "file: entry"
    std::string& errors;
    // Turns false at the first fault and stays so; Read's cross-field checks depend on it.
    bool ok = true;

    // Returns void so that the readers below can report and leave in one statement.
    void Fail(std::string_view field, std::string_view expected) {
        errors.append(where).append(": ").append(field).append(": ").append(expected).append("\n");
        ok = false;
    }
    /// Every number of a template is a size, time or rate: never negative.
    void Number(const char* field, float& out, bool positive = false) {
        // A missing field leaves `out` as it came in, here and in the other readers. This is what
        // makes an entry change only the fields it gives.
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        if (!it->is_number()) return Fail(field, "a number");
        const float v = it->get<float>();
        // Tested after narrowing to float: 1e-60 becomes 0 and is refused where a positive number
        // is needed.
        if (positive && v <= 0) return Fail(field, "a number above 0");
        if (v < 0) return Fail(field, "a number of 0 or more");
        out = v;
    }
    void Integer(const char* field, int& out) {
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        // The type test comes first because get would throw on a text. 2.0 is refused as well,
        // since the parser stores it as a floating-point number.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 10000) {
            return Fail(field, "a whole number from 0 to 10000");
        }
        out = it->get<int>();
    }
    void Flag(const char* field, bool& out) {
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        if (!it->is_boolean()) return Fail(field, "true or false");
        out = it->get<bool>();
    }
    // Writes `count` floats starting at `out`. Read passes the address of a first component, so
    // the components of the vector or colour must lie next to each other in the order of the JSON
    // array. They may be negative, unlike the values Number accepts.
    void Floats(const char* field, float* out, std::size_t count) {
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        if (!it->is_array() || it->size() != count) {
            return Fail(field, count == 3 ? "an array of 3 numbers" : "an array of 4 numbers");
        }
        // Checks every element before writing one, so a bad array leaves `out` unchanged.
        for (std::size_t i = 0; i < count; ++i) {
            if (!(*it)[i].is_number()) return Fail(field, "numbers only");
        }
        for (std::size_t i = 0; i < count; ++i) out[i] = (*it)[i].get<float>();
    }
    /// A typo would otherwise leave a value silently at its old one.
    void OnlyKnownFields() {
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            bool known = false;
            for (const char* field : kFields) known = known || it.key() == field;
            if (!known) Fail(it.key(), "no such field");
        }
    }

    /// Changes the fields of `e` that the entry gives; false (with the faults recorded) when one is wrong.
    bool Read(ParticleEffect& e) {
        OnlyKnownFields();
        Number("rate", e.rate);
        Integer("burst", e.burst);
        Number("duration", e.duration);
        Number("lifetimeMin", e.lifetimeMin, true);
        Number("lifetimeMax", e.lifetimeMax, true);
        Number("speedMin", e.speedMin);
        Number("speedMax", e.speedMax);
        Floats("direction", &e.direction.x, 3);
        Flag("localDirection", e.localDirection);
        Number("spread", e.spread);
        Number("spawnRadius", e.spawnRadius);
        Floats("spawnBox", &e.spawnBox.x, 3);
        Floats("gravity", &e.gravity.x, 3);
        Number("drag", e.drag);
        Number("startSize", e.startSize);
        Number("endSize", e.endSize);
        Floats("endColor", &e.endColor.r, 4);
        Number("stretch", e.stretch);
        Flag("additive", e.additive);
        // The checks across fields wait until each field is right by itself, as a refused field
        // still holds its old value and would cause a second, misleading fault. They see the
        // merged result: a new template that gives only lifetimeMin 2 fails here, because
        // lifetimeMax is still 1. Each failure clears `ok`, so at most one of the four is
        // reported.
        if (ok && e.lifetimeMax < e.lifetimeMin) Fail("lifetimeMax", "a number not below lifetimeMin");
        if (ok && e.speedMax < e.speedMin) Fail("speedMax", "a number not below speedMin");
        if (ok && e.spread > 180) Fail("spread", "degrees from 0 to 180");
        if (ok && e.direction.Length() == 0) Fail("direction", "a non-zero vector");
        return ok;
    }
};

}  // namespace

// Index 0 exists from the start, so the fallback that Find returns can be passed to at().
ParticleEffects::ParticleEffects() : effects_(1) {}

// A linear search over the names. The index survives later loads, but a reference from at() does
// not: a successful load replaces the vector's storage.
int ParticleEffects::Find(std::string_view name) const {
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        if (static_cast<int>(i) != kFallback && effects_[i].name == name) return static_cast<int>(i);
    }
    return kFallback;
}

// False for the fallback itself, which cannot be found by name.
bool ParticleEffects::Has(std::string_view name) const { return Find(name) != kFallback; }

bool ParticleEffects::LoadJson(std::string_view text, std::string_view fileName, std::string& error) {
    const std::string file(fileName);
    // The final false turns parse exceptions off; bad text gives a discarded value instead.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        // The dashes fill the entry and field places, so the line keeps the shape of the other
        // faults.
        error = file + ": -: -: " + (root.is_discarded() ? "valid JSON" : "a JSON object at the top") + "\n";
        return false;
    }
    std::vector<ParticleEffect> merged = effects_;
    std::string errors;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "fallback" && it.key() != "effects") {
            errors += file + ": -: " + it.key() + ": no such field (known: fallback, effects)\n";
        }
    }
    if (const auto fallback = root.find("fallback"); fallback != root.end()) {
        // A name is refused because the fallback is reached by its index and stays nameless.
        if (!fallback->is_object() || fallback->contains("name")) {
            errors += file + ": -: fallback: an object of effect fields without a name\n";
        } else {
            ParticleEffect e = merged[kFallback];
            if (Reader{*fallback, file + ": fallback", errors}.Read(e)) merged[kFallback] = std::move(e);
        }
    }
    const auto list = root.find("effects");
    // The list is required even when the file only changes the fallback; an empty array will do.
    // The fault is recorded without returning, so the rest of the file's faults appear in the same
    // run.
    if (list == root.end() || !list->is_array()) {
        errors += file + ": -: effects: an array of effect objects\n";
    }
    for (std::size_t i = 0; list != root.end() && list->is_array() && i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        // The order matters: `name` may be read only once the entry is known to be an object that
        // has one.
        if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
            errors += file + ": effects[" + std::to_string(i) + "]: name: a non-empty text\n";
            continue;
        }
        // Searched in the merged list: a name given twice is one template, changed twice.
        int target = kFallback;
        for (std::size_t j = 1; j < merged.size(); ++j) {
            if (merged[j].name == name->get<std::string>()) target = static_cast<int>(j);
        }
        // Read may change some fields before it meets a fault, so it works on a copy. A refused
        // entry then leaves `merged` as it was for the entries after it.
        ParticleEffect e = target != kFallback ? merged[static_cast<std::size_t>(target)] : ParticleEffect{};
        e.name = name->get<std::string>();
        if (!Reader{entry, file + ": " + e.name, errors}.Read(e)) continue;
        if (target != kFallback) {
            merged[static_cast<std::size_t>(target)] = std::move(e);
        } else {
            merged.push_back(std::move(e));
        }
    }
    if (!errors.empty()) {
        error = errors;
        return false;
    }
    // Reached only without faults; `error` is not touched on success.
    effects_ = std::move(merged);
    return true;
}

}  // namespace render
