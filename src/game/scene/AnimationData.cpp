/*
 * Reads the designers' tween clips and holds them to a fixed table of animators and triggers.
 * LoadAnimations splits each clip's key into animator and trigger, and passes the node down
 * through ReadClip, ReadTrack and ReadKey, which report faults and carry on. It then looks for
 * triggers left without a clip. The finished library hands out pointers to its sets, so
 * UpdateClips changes clips in place rather than replacing them.
 */
#include "game/scene/AnimationData.h"

#include <cmath>
#include <cstdio>

namespace brellow {

namespace {

constexpr std::string_view kMenu[] = {"OpenMainMenu", "CloseMainMenu"};
constexpr std::string_view kTitle[] = {"PlayCome", "PlayGo"};
constexpr std::string_view kGear[] = {"ChangeGear"};
constexpr std::string_view kAnimate[] = {"Animate"};
constexpr std::string_view kGauge[] = {"OpenGamePlay", "CloseGamePlay"};
constexpr std::string_view kGameOver[] = {"GameOverOpen", "GameOverClose"};
constexpr std::string_view kHud[] = {"AddedCoins", "AddedPassenger", "LevelUp"};
constexpr std::string_view kBus[] = {"BusUp", "GearChange"};

// The one list both checks in LoadAnimations rely on: a new trigger must be added here, or its
// clip is refused as unknown. Entries only view the arrays above, which live as long as the
// program.
constexpr AnimatorTriggers kTable[] = {
    {"MainMenu", kMenu},           {"MainMenu/Title", kTitle},     {"GamePlay/Gear", kGear},
    {"GamePlay/TopSpeed", kAnimate}, {"GamePlay/Gauge", kGauge},   {"GamePlay/LastGear", kAnimate},
    {"GamePlay/Rating", kAnimate}, {"GameOver", kGameOver},        {"HUD", kHud},
    {"Bus", kBus},
};

struct PropertyName {
    std::string_view name;
    engine::TweenProperty property;
};
constexpr PropertyName kProperties[] = {{"position", engine::TweenProperty::Position},
                                        {"scale", engine::TweenProperty::Scale},
                                        {"rotation", engine::TweenProperty::RotationZ},
                                        {"alpha", engine::TweenProperty::Alpha},
                                        {"color", engine::TweenProperty::Color}};
constexpr const char* kPropertyList = "one of \"position\", \"scale\", \"rotation\", \"alpha\", \"color\"";

bool Known(std::string_view animator, std::string_view trigger) {
    for (const AnimatorTriggers& entry : kTable) {
        if (entry.animator != animator) continue;
        for (std::string_view t : entry.triggers) {
            if (t == trigger) return true;
        }
    }
    return false;
}

// Reads one key, whose `value` layout depends on the track's property. A bad time is reported, but
// the key is still returned so that the rest of the track gets checked.
engine::TweenKey ReadKey(const data::DataNode& node, engine::TweenProperty property, float duration) {
    engine::TweenKey key;
    key.time = node.Float("time");
    // The file's decimals need not round to the same float as the duration.
    if (key.time < 0 || key.time > duration + 1e-4f) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "a number from 0 to the clip's duration (%g)", duration);
        node.Fail("time", expected);
    }
    // Brings a time that passed only through the tolerance back onto the end: with a duration of
    // 0.35, a time of 0.35005 is accepted and becomes 0.35.
    key.time = std::fmin(key.time, duration);
    // Position and scale fill two slots, rotation and alpha one, color all four. Near compares all
    // four, so the slots a property does not use must stay zero to match the rest poses.
    switch (property) {
        case engine::TweenProperty::Position:
        case engine::TweenProperty::Scale: {
            const engine::Vec2 v = node.Vec2("value");
            key.value[0] = v.x;
            key.value[1] = v.y;
            break;
        }
        case engine::TweenProperty::RotationZ: key.value[0] = node.Float("value", -3600, 3600); break;
        case engine::TweenProperty::Alpha: key.value[0] = node.Float("value", 0, 1); break;
        case engine::TweenProperty::Color: {
            const engine::Color c = node.Color("value");
            key.value[0] = c.r, key.value[1] = c.g, key.value[2] = c.b, key.value[3] = c.a;
            break;
        }
    }
    return key;
}

// The tolerance applies to each component alone: a scale ending at 0.9995 counts as 1, one ending
// at 0.99 does not.
bool Near(const float a[4], const float b[4]) {
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-3f) return false;
    }
    return true;
}

/// Whether the track's last key is the rest pose; `rest` names it for the message.
bool EndsAtRest(const engine::TweenTrack& track, const char*& rest) {
    // The track must have at least one key, since back() on an empty list is undefined; ReadTrack
    // tests for that before calling.
    const float* last = track.keys.back().value;
    static constexpr float kZero[4] = {0, 0, 0, 0};
    static constexpr float kOne[4] = {1, 1, 0, 0};
    switch (track.property) {
        case engine::TweenProperty::Position: rest = "[0, 0]"; return Near(last, kZero);
        case engine::TweenProperty::Scale: rest = "[1, 1]"; return Near(last, kOne);
        case engine::TweenProperty::RotationZ: rest = "0"; return Near(last, kZero);
        // These values are absolute, not relative to the object, so the file gives no fixed rest
        // value to compare with. A track with a single key therefore passes.
        case engine::TweenProperty::Alpha:
        case engine::TweenProperty::Color: rest = "its first key's value"; return Near(last, track.keys.front().value);
    }
    return true;
}

// An unknown property returns a track without keys, which ReadClip takes as the sign to drop it.
engine::TweenTrack ReadTrack(const data::DataNode& node, float duration, bool holds) {
    engine::TweenTrack track;
    const std::string name = node.String("property");
    bool found = false;
    for (const PropertyName& p : kProperties) {
        if (p.name == name) {
            track.property = p.property;
            found = true;
        }
    }
    if (!found) {
        if (!name.empty()) node.Fail("property", kPropertyList);
        return track;
    }
    for (const data::DataNode& keyNode : node.Array("keys", 1)) {
        engine::TweenKey key = ReadKey(keyNode, track.property, duration);
        // Times must strictly increase, so two equal ones are a fault. Times past the end were
        // already clamped: with a duration of 0.35, keys at 0.4 and 0.5 both become 0.35 and the
        // second is reported here too. A key with no time is left out of this test.
        if (keyNode.Has("time") && !track.keys.empty() && !(key.time > track.keys.back().time)) {
            keyNode.Fail("time", "later than the key before");
        }
        track.keys.push_back(key);
    }
    const char* rest = "";
    // The order of the tests matters: the keys must be known to exist before EndsAtRest runs, and
    // that call also fills `rest` for the message below.
    if (!holds && !track.keys.empty() && !EndsAtRest(track, rest)) {
        char expected[160];
        std::snprintf(expected, sizeof expected, "the last key at the rest pose (%s), or \"holds\": true on the clip", rest);
        node.Fail("keys", expected);
    }
    return track;
}

engine::AnimationClip ReadClip(const data::DataNode& node, std::string_view trigger) {
    engine::AnimationClip clip;
    clip.name = std::string(trigger);
    clip.duration = node.Float("duration", 0.01f, 10);
    const bool holds = node.BoolOr("holds", false);
    for (const data::DataNode& trackNode : node.Array("tracks", 1)) {
        engine::TweenTrack track = ReadTrack(trackNode, clip.duration, holds);
        if (track.keys.empty()) continue;
        // Compares with the tracks kept so far, so the fault lands on the later duplicate.
        for (const engine::TweenTrack& other : clip.tracks) {
            if (other.property == track.property) trackNode.Fail("property", "each property once in a clip");
        }
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

}  // namespace

std::span<const AnimatorTriggers> AnimatorTriggerTable() { return kTable; }

// The map's transparent comparison lets the lookup use the view without building a string. Map
// nodes do not move when others are added, which keeps the returned pointer good.
const engine::AnimationSet* AnimationLibrary::For(std::string_view animator) const {
    const auto it = sets_.find(animator);
    return it == sets_.end() ? nullptr : &it->second;
}

int AnimationLibrary::UpdateClips(const AnimationLibrary& edited, std::vector<std::string>& waiting) {
    int updated = 0;
    for (auto& [animator, set] : sets_) {
        const engine::AnimationSet* fresh = edited.For(animator);
        // Triggers are compared position by position, so the same ones in a different order also
        // count as changed. An animator absent from `edited` ends up in `waiting`; one found only
        // in `edited` is ignored.
        bool sameTriggers = fresh && fresh->clips.size() == set.clips.size();
        for (std::size_t i = 0; sameTriggers && i < set.clips.size(); ++i) sameTriggers = fresh->clips[i].name == set.clips[i].name;
        if (!sameTriggers) {
            waiting.push_back(animator);
            continue;
        }
        // In place: animators point at these clips, a playing one included.
        for (std::size_t i = 0; i < set.clips.size(); ++i) set.clips[i] = fresh->clips[i];
        // Counts all clips of the set, including those whose content was the same as before.
        updated += static_cast<int>(set.clips.size());
    }
    return updated;
}

AnimationLibrary LoadAnimations(const data::DataNode& root) {
    AnimationLibrary library;
    const data::DataNode clips = root.Object("clips");
    // Stops here because the check at the end would otherwise report every trigger as missing.
    if (!clips.IsObject()) return library;
    for (const auto& [name, node] : root.Members("clips")) {
        // Splits at the last dot: "GamePlay/Gear.ChangeGear" gives "GamePlay/Gear" and
        // "ChangeGear". A name without a dot gets an empty trigger, which matches nothing in the
        // table and is refused.
        const std::size_t dot = name.rfind('.');
        const std::string_view key = name;
        const std::string_view animator = dot == std::string::npos ? key : key.substr(0, dot);
        const std::string_view trigger = dot == std::string::npos ? std::string_view{} : key.substr(dot + 1);
        if (!Known(animator, trigger)) {
            clips.Fail(name, "\"<animator>.<trigger>\" of a trigger the game fires (e.g. \"GamePlay/Gear.ChangeGear\")");
            continue;
        }
        library.sets_[std::string(animator)].clips.push_back(ReadClip(node, trigger));
    }
    // The loop above refuses clips without a trigger; this one finds triggers without a clip. It
    // asks the file, not the library, so a clip that is present but faulty is not also called
    // missing.
    for (const AnimatorTriggers& entry : kTable) {
        for (std::string_view trigger : entry.triggers) {
            std::string key(entry.animator);
            key.append(".").append(trigger);
            if (!clips.Has(key)) clips.Fail(key, "a clip for this trigger (missing)");
        }
    }
    return library;
}

}  // namespace brellow
