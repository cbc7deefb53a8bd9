/*
 * Emits, moves and retires particles, and reports what the colliding ones hit. An effect registers
 * with ParticleSystemWorld on waking, and that world then drives simulate; play and stop just set
 * the state the next step reads. Each step moves the existing particles, emits new ones, and
 * delivers the collected hits last, since their handlers can change any of this state.
 */
#include "engine/render/ParticleEffect.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/SegmentCaster.hpp"
#include "engine/render/ParticleSystemWorld.hpp"

namespace engine {

namespace {

// A cycle shorter than this would burst every step.
constexpr float kMinDuration = 0.01f;
// How far past its own carrier a bullet's cast resumes, and how often, before it gives up.
constexpr float kCarrierSkip = 0.01f;
// The first cast is not counted as a skip, so a bullet gets up to five casts per step.
constexpr int kMaxCarrierSkips = 4;

}  // namespace

void ParticleEffect::awake() {
    if (auto* world = engine().find<ParticleSystemWorld>()) world->add(*this);
}

void ParticleEffect::onEnable() {
    if (playOnAwake) play();
}

void ParticleEffect::onDisable() {
    stop();
    clear();
}

void ParticleEffect::onDestroy() {
    // The world keeps a plain pointer to this effect, so it has to be dropped before the effect is
    // gone.
    if (auto* world = engine().find<ParticleSystemWorld>()) world->remove(*this);
}

void ParticleEffect::play() {
    // Tests emission, not playing_, so a finished one-shot can be started again while its last
    // particles are still in the air.
    if (emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    burstPending_ = burst > 0;
}

void ParticleEffect::playAt(const Vec3& position) {
    object().setPosition(position);
    play();
}

void ParticleEffect::stop() {
    playing_ = false;
    emitting_ = false;
    burstPending_ = false;
    if (collides) particles_.clear();
}

Vec3 ParticleEffect::emitDirection() {
    const SceneObject& o = object();
    float half = std::clamp(spread, 0.0f, 89.0f);
    if (half <= 0.0f) return o.forward();
    // A point on the disc spread over the cone's cap: the cone stays round and filled.
    Vec2 c = random().insideUnitCircle();
    // At a spread of 45 degrees t is 1, so a point on the disc's rim gives (1, 0, 1), 45 degrees
    // off the axis. The clamp to 89 keeps the tangent from blowing up near 90.
    float t = std::tan(half * kDegToRad);
    return o.transformDirection(Vec3{c.x * t, c.y * t, 1.0f}.normalized());
}

void ParticleEffect::emit(int count) {
    Vec3 origin = object().position();
    for (int i = 0; i < count; ++i) {
        // A negative maxParticles counts as 0. Particles refused here are not owed later, as the
        // caller has already deducted them.
        if (particles_.size() >= static_cast<std::size_t>(std::max(maxParticles, 0))) return;
        particles_.push_back(Particle{origin, emitDirection() * speed, 0.0f});
    }
}

bool ParticleEffect::carries(const SceneObject& o) const { return &o == &object() || object().isChildOf(o); }

SceneObject* ParticleEffect::castPastCarrier(const SegmentCaster& caster, const Vec3& from, const Vec3& to) const {
    Vec3 dir = (to - from).normalized();
    // Without movement in this step there is no direction to resume a cast along.
    if (dir == Vec3::zero()) return nullptr;
    auto mask = static_cast<std::uint32_t>(collisionMask);
    Vec3 start = from;
    for (int i = 0; i <= kMaxCarrierSkips; ++i) {
        auto hit = caster.castSegment(start, to, mask);
        if (!hit || !hit->object) return nullptr;
        if (!carries(*hit->object)) return hit->object;
        // Resuming slightly beyond the surface keeps the next cast from finding the same point;
        // once that passes the segment's end, nothing is left to hit.
        start = hit->point + dir * kCarrierSkip;
        if (dot(to - start, dir) <= 0.0f) return nullptr;
    }
    return nullptr;
}

void ParticleEffect::deliver(SceneObject& hit) {
    // Several bullets can hit one object in a step, and an earlier handler may have destroyed or
    // deactivated it.
    if (hit.destroyed() || !hit.activeInHierarchy()) return;
    const auto& components = hit.components();
    // By index: a handler may add components to the object it is on.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed()) continue;
        try {
            c->onParticleCollision(object());
        } catch (const std::exception& e) {
            // Logged and swallowed, so one failing handler does not keep the remaining components
            // from hearing of the hit.
            log::error("onParticleCollision of " + std::string(c->typeName()) + " on " + hit.path() + " (from " +
                       object().path() + ") failed: " + e.what());
        }
    }
}

void ParticleEffect::simulate(float dt, const SegmentCaster* caster) {
    std::vector<SceneObject*> hits;
    // Survivors are packed towards the front in place; kept never passes i, so no unread particle
    // is overwritten.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        Vec3 next = p.position + p.velocity * dt;
        if (collides && caster) {
            if (SceneObject* hit = castPastCarrier(*caster, p.position, next)) {
                hits.push_back(hit);
                continue;
            }
        }
        p.position = next;
        if (!collides) p.velocity.y -= gravity * dt;
        p.age += dt;
        // Tested after the cast, so a bullet can still hit during the step in which its lifetime
        // runs out.
        if (p.age >= lifetime) continue;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // Emitting after the move leaves new particles at the origin until the next step, so a
    // bullet's first cast begins at the emitter.
    if (emitting_) {
        if (burstPending_) {
            burstPending_ = false;
            emit(burst);
        }
        float cycle = std::max(duration, kMinDuration);
        cycleTime_ += dt;
        emitDebt_ += std::max(rate, 0.0f) * dt;
        // The fraction is carried over: at rate 10 and a dt of 0.02 each step adds 0.2, giving
        // about one particle every five steps.
        int count = static_cast<int>(std::floor(emitDebt_));
        emitDebt_ -= static_cast<float>(count);
        emit(count);
        if (cycleTime_ >= cycle) {
            if (loop) {
                // Keeping the overshoot stops cycles from drifting. The new cycle's burst goes out
                // in the next step.
                cycleTime_ -= cycle;
                burstPending_ = burst > 0;
            } else {
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;

    // After the flight: a handler may stop this effect or play others without disturbing the pass.
    for (SceneObject* hit : hits) {
        deliver(*hit);
        // A handler may have destroyed this effect, in which case the remaining hits are dropped.
        if (destroyed()) return;
    }
}

}  // namespace engine
