#include "render/ParticleEffects.h"

#include "engine/Json.h"

#include <nlohmann/json.hpp>

namespace render {
namespace {

ParticleEffect Dust() {
    ParticleEffect e;
    e.name = "dust";
    e.rate = 24;
    e.lifetimeMin = 0.7f, e.lifetimeMax = 1.3f;
    e.speedMin = 0.4f, e.speedMax = 1.4f;
    e.spread = 70;
    e.spawnRadius = 0.3f;
    e.drag = 1.5f;
    e.startSize = 0.35f, e.endSize = 1.3f;
    e.endColor = {1, 1, 1, 0};
    return e;
}

ParticleEffect Flame() {
    ParticleEffect e;
    e.name = "flame";
    e.rate = 45;
    e.lifetimeMin = 0.15f, e.lifetimeMax = 0.3f;
    e.speedMin = 2.5f, e.speedMax = 4;
    // Out of the back of a vehicle that faces +x.
    e.direction = {-1, 0, 0};
    e.localDirection = true;
    e.spread = 12;
    e.spawnRadius = 0.05f;
    e.startSize = 0.35f, e.endSize = 0.1f;
    e.endColor = {1, 0.35f, 0.1f, 0};
    e.additive = true;
    return e;
}

ParticleEffect Smoke() {
    ParticleEffect e;
    e.name = "smoke";
    e.rate = 12;
    e.lifetimeMin = 1.5f, e.lifetimeMax = 2.5f;
    e.speedMin = 0.5f, e.speedMax = 1.1f;
    e.spread = 20;
    e.spawnRadius = 0.15f;
    e.drag = 0.4f;
    e.gravity = {0, 0.3f, 0};
    e.startSize = 0.5f, e.endSize = 2.2f;
    e.endColor = {0.6f, 0.6f, 0.6f, 0};
    return e;
}

ParticleEffect Burst() {
    ParticleEffect e;
    e.name = "burst";
    e.burst = 40;
    e.lifetimeMin = 0.6f, e.lifetimeMax = 1.0f;
    e.speedMin = 3, e.speedMax = 7;
    e.spread = 180;
    e.gravity = {0, -9.8f, 0};
    e.drag = 0.5f;
    e.startSize = 0.3f, e.endSize = 0.1f;
    e.endColor = {1, 1, 1, 0.2f};
    return e;
}

ParticleEffect SpeedLines() {
    ParticleEffect e;
    e.name = "speedLines";
    e.rate = 30;
    e.lifetimeMin = 0.3f, e.lifetimeMax = 0.5f;
    e.speedMin = 28, e.speedMax = 40;
    // Streaks rush back past a vehicle driving along +x.
    e.direction = {-1, 0, 0};
    e.localDirection = true;
    e.spread = 0;
    e.spawnBox = {2, 3, 4};
    e.startSize = 0.06f, e.endSize = 0.06f;
    e.endColor = {1, 1, 1, 0};
    e.stretch = 0.08f;
    return e;
}

// What an unknown effect name shows: a few short puffs, enough to see it plays.
ParticleEffect Fallback() {
    ParticleEffect e;
    e.name = "";
    e.rate = 8;
    e.burst = 6;
    e.lifetimeMin = 0.5f, e.lifetimeMax = 0.8f;
    e.speedMin = 0.5f, e.speedMax = 1;
    e.spread = 45;
    e.startSize = 0.3f, e.endSize = 0.6f;
    return e;
}

using engine::Json;

struct Reader {
    const Json& entry;
    std::string where;
    std::string& errors;
    bool ok = true;

    void Fail(const char* field, const char* what) {
        errors += where + ": " + field + ": " + what + "\n";
        ok = false;
    }
    /// Every number of a template is a size, time or rate: never negative.
    void Number(const char* field, float& out, bool positive = false) {
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        if (!it->is_number()) return Fail(field, "expected a number");
        const float v = it->get<float>();
        if (positive && v <= 0) return Fail(field, "expected a number above 0");
        if (v < 0) return Fail(field, "expected a number of 0 or more");
        out = v;
    }
    void Integer(const char* field, int& out) {
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 10000) {
            return Fail(field, "expected a whole number from 0 to 10000");
        }
        out = it->get<int>();
    }
    void Flag(const char* field, bool& out) {
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        if (!it->is_boolean()) return Fail(field, "expected true or false");
        out = it->get<bool>();
    }
    void Floats(const char* field, float* out, std::size_t count) {
        const auto it = entry.find(field);
        if (it == entry.end()) return;
        if (!it->is_array() || it->size() != count) {
            return Fail(field, count == 3 ? "expected an array of 3 numbers" : "expected an array of 4 numbers");
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!(*it)[i].is_number()) return Fail(field, "expected numbers only");
        }
        for (std::size_t i = 0; i < count; ++i) out[i] = (*it)[i].get<float>();
    }
};

}  // namespace

ParticleEffects::ParticleEffects() : effects_{Fallback(), Dust(), Flame(), Smoke(), Burst(), SpeedLines()} {}

int ParticleEffects::Find(std::string_view name) const {
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        if (static_cast<int>(i) != fallback_ && effects_[i].name == name) return static_cast<int>(i);
    }
    return fallback_;
}

bool ParticleEffects::Has(std::string_view name) const { return Find(name) != fallback_; }

bool ParticleEffects::LoadJson(std::string_view text, std::string_view source, std::string& error) {
    const std::string src(source);
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = src + ": not valid JSON\n";
        return false;
    }
    const auto list = root.is_object() ? root.find("effects") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        error = src + ": effects: expected an array of effect objects\n";
        return false;
    }
    std::vector<ParticleEffect> merged = effects_;
    std::string errors;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        std::string where = src + ": effects[" + std::to_string(i) + "]";
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        if (!entry.is_object() || name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
            errors += where + ": name: expected a non-empty text\n";
            continue;
        }
        where += " (" + name->get<std::string>() + ")";
        const int found = Find(name->get<std::string>());
        ParticleEffect e = found != fallback_ ? merged[static_cast<std::size_t>(found)] : Fallback();
        e.name = name->get<std::string>();
        Reader r{entry, where, errors};
        r.Number("rate", e.rate);
        r.Integer("burst", e.burst);
        r.Number("duration", e.duration);
        r.Number("lifetimeMin", e.lifetimeMin, true);
        r.Number("lifetimeMax", e.lifetimeMax, true);
        r.Number("speedMin", e.speedMin);
        r.Number("speedMax", e.speedMax);
        r.Floats("direction", &e.direction.x, 3);
        r.Flag("localDirection", e.localDirection);
        r.Number("spread", e.spread);
        r.Number("spawnRadius", e.spawnRadius);
        r.Floats("spawnBox", &e.spawnBox.x, 3);
        r.Floats("gravity", &e.gravity.x, 3);
        r.Number("drag", e.drag);
        r.Number("startSize", e.startSize);
        r.Number("endSize", e.endSize);
        r.Floats("endColor", &e.endColor.r, 4);
        r.Number("stretch", e.stretch);
        r.Flag("additive", e.additive);
        if (r.ok && e.lifetimeMax < e.lifetimeMin) r.Fail("lifetimeMax", "expected a number not below lifetimeMin");
        if (r.ok && e.speedMax < e.speedMin) r.Fail("speedMax", "expected a number not below speedMin");
        if (r.ok && e.spread > 180) r.Fail("spread", "expected degrees from 0 to 180");
        if (r.ok && e.direction.Length() == 0) r.Fail("direction", "expected a non-zero vector");
        if (!r.ok) continue;
        if (found != fallback_) {
            merged[static_cast<std::size_t>(found)] = std::move(e);
        } else {
            merged.push_back(std::move(e));
        }
    }
    if (!errors.empty()) {
        error = errors;
        return false;
    }
    effects_ = std::move(merged);
    return true;
}

}  // namespace render
