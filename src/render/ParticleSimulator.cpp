/*
 * Turns playing particle systems into moving particles, kept in one pool of limited size. Update
 * first takes changed templates, then walks the scene, matches the playing systems to their
 * Emitter records through Track, and lets Emit append new particles; last it ages and moves the
 * whole pool. Emitters and particles refer to templates by index into the copy in effects_, so
 * replacing that copy means renumbering the particles and looking the emitters' templates up
 * again. Emitters hold the play state between frames, while particles keep no link to the system
 * they came from.
 */
#include "render/ParticleSimulator.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace render {

using engine::Vec3;

// A capacity of zero or less becomes 1.
ParticleSimulator::ParticleSimulator(int capacity) : capacity_(std::max(capacity, 1)) {
    particles_.reserve(static_cast<std::size_t>(capacity_));
    emitters_.reserve(kMaxEmitters);
}

// Templates, the followed source and the names already warned about stay. A system still playing
// is tracked as new at the next Update, so its burst can fire again.
void ParticleSimulator::Clear() {
    particles_.clear();
    emitters_.clear();
}

void ParticleSimulator::Follow(const engine::ParticleEffects& source) {
    source_ = &source;
    TakeEditedEffects();
}

// The old names must be read before effects_ is overwritten: they are the link between an old
// index and its new one. Index 0 is skipped by the loop and so stays 0.
void ParticleSimulator::TakeEditedEffects() {
    renumbered_.assign(static_cast<std::size_t>(effects_.size()), 0);
    for (int i = 1; i < effects_.size(); ++i) {
        renumbered_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(source_->Find(effects_.at(i).name));
    }
    effects_ = *source_;
    sourceRevision_ = source_->revision();
    for (Particle& p : particles_) p.effect = renumbered_[static_cast<std::size_t>(p.effect)];
    // A system's pointer may be gone by now: its template is looked up again when it is seen.
    for (Emitter& e : emitters_) e.effect = kUnresolved;
}

// A xorshift generator: the state must not be zero, or it would stay zero. The top 24 bits fit a
// float exactly, and dividing by 16777216 keeps the factor below 1.
float ParticleSimulator::Uniform(float lo, float hi) {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return lo + (hi - lo) * static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSimulator::WarnUnknown(const std::string& name) {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    engine::Log::Warning("particles: no effect template named '" + name + "'; drawing a plain puff");
}

// Finds the record by the system's address, or makes one. Null at kMaxEmitters: the system then
// emits nothing this frame and is tried again at the next Update.
ParticleSimulator::Emitter* ParticleSimulator::Track(const engine::ParticleSystem& system) {
    for (Emitter& e : emitters_) {
        if (e.system == &system) return &e;
    }
    if (emitters_.size() >= kMaxEmitters) return nullptr;
    Emitter e;
    e.system = &system;
    e.effect = effects_.Find(system.effect);
    if (!effects_.Has(system.effect)) WarnUnknown(system.effect);
    emitters_.push_back(e);
    return &emitters_.back();
}

void ParticleSimulator::Emit(const engine::ParticleSystem& system, int effectIndex, int count) {
    const engine::ParticleEffect& effect = effects_.at(effectIndex);
    const engine::Transform& t = system.transform();
    const Vec3 origin = t.position();
    const engine::Quat rotation = t.rotation();
    Vec3 axis = effect.localDirection ? rotation.Rotate(effect.direction) : effect.direction;
    const float axisLength = axis.Length();
    // A zero direction has nothing to normalise, so it falls back to straight up.
    axis = axisLength > 0 ? axis * (1.0f / axisLength) : Vec3{0, 1, 0};
    // Two directions across the axis, for the cone.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    // The helper is kept away from the axis because the cross product of parallel vectors is zero,
    // and the division by its length would fail.
    Vec3 across1 = Vec3::Cross(axis, helper);
    across1 = across1 * (1.0f / across1.Length());
    const Vec3 across2 = Vec3::Cross(axis, across1);
    const float maxAngle = effect.spread * 3.14159265f / 180.0f;

    // Stops when the pool is full; the rest of the count is lost, not postponed.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < capacity_; ++i) {
        Particle p;
        // Uniform over the cone's cap of directions.
        const float cosAngle = 1.0f - Uniform(0, 1) * (1.0f - std::cos(maxAngle));
        // The max guards the root against a tiny negative value from rounding.
        const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
        const float turn = Uniform(0, 6.2831853f);
        const Vec3 dir = axis * cosAngle + (across1 * std::cos(turn) + across2 * std::sin(turn)) * sinAngle;
        p.velocity = dir * Uniform(effect.speedMin, effect.speedMax);
        const Vec3 box{Uniform(-1, 1) * effect.spawnBox.x, Uniform(-1, 1) * effect.spawnBox.y,
                       Uniform(-1, 1) * effect.spawnBox.z};
        const Vec3 ball{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)};
        p.position = origin + rotation.Rotate(box) + ball * effect.spawnRadius;
        p.lifetime = Uniform(effect.lifetimeMin, effect.lifetimeMax);
        p.startColor = system.startColor;
        p.effect = static_cast<std::int16_t>(effectIndex);
        particles_.push_back(p);
    }
}

// The order matters: templates are brought up to date before an index is used, and emission comes
// before the ageing loop, so new particles already move by dt in the frame they appear. With dt 0
// a newly started system can still burst.
void ParticleSimulator::Update(const engine::Scene& scene, float dt) {
    if (dt < 0) dt = 0;
    if (source_ && source_->revision() != sourceRevision_) TakeEditedEffects();
    // Marks are cleared here and set again in the walk. A system that is disabled or inactive for
    // one Update loses its record, and on its return starts with playCount 0, so it may burst
    // again.
    for (Emitter& e : emitters_) e.seen = false;

    for (const auto& object : scene.objects()) {
        if (object->destroyed()) continue;
        for (const auto& component : object->components()) {
            const auto* system = dynamic_cast<const engine::ParticleSystem*>(component.get());
            if (!system || !system->enabled() || !object->activeInHierarchy()) continue;
            Emitter* e = Track(*system);
            if (!e) continue;
            e->seen = true;
            if (e->effect == kUnresolved) e->effect = effects_.Find(system->effect);
            const engine::ParticleEffect& effect = effects_.at(e->effect);
            // A changed play count means the system was started again since the last look: timer
            // and owed fraction restart, and the burst is emitted once.
            if (system->playCount() != e->playCount) {
                e->playCount = system->playCount();
                e->sincePlay = 0;
                e->carry = 0;
                if (system->isPlaying()) Emit(*system, e->effect, effect.burst);
            }
            if (!system->isPlaying()) continue;
            // Tested before dt is added, so the frame that crosses the end still emits for its
            // full dt. A duration of zero or less means no end.
            const bool emitting = effect.duration <= 0 || e->sincePlay < effect.duration;
            e->sincePlay += dt;
            if (!emitting || effect.rate <= 0) continue;
            // Carries the fraction over so that low rates work at high frame rates. With rate 50
            // and dt 0.016, 0.8 is owed and none emitted; the next frame owes 1.6, emits 1 and
            // keeps 0.6.
            e->carry += effect.rate * dt;
            const int count = static_cast<int>(e->carry);
            e->carry -= static_cast<float>(count);
            Emit(*system, e->effect, count);
        }
    }
    // Forget emitters whose system is gone or hidden; their particles live on.
    emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(), [](const Emitter& e) { return !e.seen; }),
                    emitters_.end());

    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle, which is cheap but does not keep the order.
            // The index stays put so that the moved particle is handled too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        const engine::ParticleEffect& effect = effects_.at(p.effect);
        p.velocity += effect.gravity * dt;
        // Dividing rather than subtracting keeps positive drag from reversing the motion on a long
        // step: drag 2 with dt 0.5 halves the velocity.
        p.velocity = p.velocity * (1.0f / (1.0f + effect.drag * dt));
        p.position += p.velocity * dt;
        ++i;
    }
}

}  // namespace render
