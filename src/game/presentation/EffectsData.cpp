/*
 * Builds the particle templates from parsed data. LoadEffects reads the fallback and then each
 * named effect, both through ReadEffect, which checks field names, single ranges and finally the
 * rules between fields. Faults are reported on the node that holds them.
 */
#include "game/presentation/EffectsData.h"

namespace brellow {

namespace {

// Every number of a template is a size, time or rate: never negative.
constexpr float kMost = 1e6f;
// A lifetime of 0 would divide the particle's age by nothing.
constexpr float kShortestLife = 0.001f;

engine::ParticleEffect ReadEffect(const data::DataNode& node) {
    // Lists "name" although it is not read here, because named effects pass through the same
    // check; LoadEffects handles the name itself.
    node.OnlyFields({"name", "rate", "burst", "duration", "lifetimeMin", "lifetimeMax", "speedMin", "speedMax",
                     "direction", "localDirection", "spread", "spawnRadius", "spawnBox", "gravity", "drag",
                     "startSize", "endSize", "endColor", "stretch", "additive"});
    // The default-constructed effect supplies the value for every absent field, so the neutral
    // settings live in ParticleEffect alone.
    engine::ParticleEffect e;
    e.rate = node.FloatOr("rate", e.rate, 0, kMost);
    e.burst = node.IntOr("burst", e.burst, 0, 10000);
    e.duration = node.FloatOr("duration", e.duration, 0, kMost);
    e.lifetimeMin = node.FloatOr("lifetimeMin", e.lifetimeMin, kShortestLife, kMost);
    e.lifetimeMax = node.FloatOr("lifetimeMax", e.lifetimeMax, kShortestLife, kMost);
    e.speedMin = node.FloatOr("speedMin", e.speedMin, 0, kMost);
    e.speedMax = node.FloatOr("speedMax", e.speedMax, 0, kMost);
    e.direction = node.Vec3Or("direction", e.direction);
    e.localDirection = node.BoolOr("localDirection", e.localDirection);
    e.spread = node.FloatOr("spread", e.spread, 0, 180);
    e.spawnRadius = node.FloatOr("spawnRadius", e.spawnRadius, 0, kMost);
    e.spawnBox = node.Vec3Or("spawnBox", e.spawnBox);
    e.gravity = node.Vec3Or("gravity", e.gravity);
    e.drag = node.FloatOr("drag", e.drag, 0, kMost);
    e.startSize = node.FloatOr("startSize", e.startSize, 0, kMost);
    e.endSize = node.FloatOr("endSize", e.endSize, 0, kMost);
    e.endColor = node.ColorOr("endColor", e.endColor);
    e.stretch = node.FloatOr("stretch", e.stretch, 0, kMost);
    e.additive = node.BoolOr("additive", e.additive);
    // The range checks above see one field at a time, so the order of each pair is tested here.
    // Absent fields count with their defaults: giving only a minimum above the default maximum
    // fails too.
    if (e.lifetimeMax < e.lifetimeMin) node.Fail("lifetimeMax", "a number not below lifetimeMin");
    if (e.speedMax < e.speedMin) node.Fail("speedMax", "a number not below speedMin");
    // A zero vector has no heading to emit along, and the per-field reading above does not rule it
    // out.
    if (e.direction.Length() == 0) node.Fail("direction", "a non-zero [x, y, z]");
    return e;
}

}  // namespace

engine::ParticleEffects LoadEffects(const data::DataNode& root) {
    root.OnlyFields({"fallback", "effects"});
    engine::ParticleEffects effects;
    const data::DataNode fallback = root.Object("fallback");
    // ReadEffect would accept a name here and silently ignore it, so it is refused explicitly.
    if (fallback.Has("name")) fallback.Fail("name", "no name (the fallback stands for every unknown one)");
    effects.SetFallback(ReadEffect(fallback));
    for (const data::DataNode& node : root.Array("effects", 1)) {
        engine::ParticleEffect effect = ReadEffect(node);
        effect.name = node.String("name");
        // Has to come before Add, or each effect would find itself and count as a duplicate.
        if (effects.Has(effect.name)) node.Fail("name", "a name no other effect has");
        effects.Add(std::move(effect));
    }
    return effects;
}

}  // namespace brellow
