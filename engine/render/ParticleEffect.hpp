// A particle effect: smoke, sparks, emojis and sirens for the desktop to draw, or, with `collides`, the
// bullets of a gun. Bullets fly from the effect along its forward axis, are cast against colliders each
// fixed step, and each one that hits calls onParticleCollision(this effect's object) once on every
// component of the object it hit; the handler reads the emitter's tag, parents and root.
#pragma once

#include <vector>

#include "engine/core/Color.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class SegmentCaster;

class ParticleEffect : public Component {
public:
    struct Particle {
        Vec3 position;  // world space
        Vec3 velocity;  // units per second
        float age = 0.0f;
    };

    // Designer values.
    bool playOnAwake = false;  // plays whenever the effect's object becomes active
    bool loop = true;          // emits cycle after cycle until stopped
    float duration = 1.0f;     // seconds of one emission cycle
    float rate = 10.0f;        // particles per second while emitting
    int burst = 0;             // particles at the start of each cycle
    float lifetime = 1.0f;     // seconds a particle lives (a bullet's range is speed × lifetime)
    float speed = 5.0f;        // units per second, along the effect's forward axis
    float spread = 0.0f;       // degrees: half-angle of the cone around the forward axis
    float gravity = 0.0f;      // units per second² pulling particles down (not bullets)
    Color color;
    float size = 0.2f;         // units
    int maxParticles = 100;    // particles beyond this are not emitted
    bool collides = false;     // particles are bullets that hit colliders and report each hit
    int collisionMask = -1;    // layers bullets hit, one bit per layer (-1: all)

    // Starts a cycle; an effect already emitting carries on as it is.
    void play();
    // Moves the effect's object to the world position, then plays.
    void playAt(const Vec3& position);
    // Ends emission. Bullets in flight vanish, so a gun that was stopped never lands a later hit;
    // visual particles live out their lifetime.
    void stop();
    // Removes every particle now.
    void clear() { particles_.clear(); }
    // From play until stop, or until a cycle that does not loop has ended and its particles are gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // For the desktop to draw; bounded by maxParticles.
    const std::vector<Particle>& particles() const { return particles_; }

    // One simulation step of dt seconds: moves the particles (casting bullets with `caster`, which may be
    // null: bullets then hit nothing), emits, then delivers the hits. Run by ParticleSystemWorld: in
    // fixed steps for effects that collide, once per frame for the others.
    void simulate(float dt, const SegmentCaster* caster);

    void awake() override;
    void onEnable() override;
    // An effect switched off with its object stops and loses its particles.
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<ParticleEffect>& t) {
        t.field("playOnAwake", &ParticleEffect::playOnAwake).field("loop", &ParticleEffect::loop)
         .field("duration", &ParticleEffect::duration).field("rate", &ParticleEffect::rate)
         .field("burst", &ParticleEffect::burst).field("lifetime", &ParticleEffect::lifetime)
         .field("speed", &ParticleEffect::speed).field("spread", &ParticleEffect::spread)
         .field("gravity", &ParticleEffect::gravity).field("color", &ParticleEffect::color)
         .field("size", &ParticleEffect::size).field("maxParticles", &ParticleEffect::maxParticles)
         .field("collides", &ParticleEffect::collides).field("collisionMask", &ParticleEffect::collisionMask)
         .op("play", &ParticleEffect::play).op("stop", &ParticleEffect::stop);
    }

private:
    void emit(int count);
    Vec3 emitDirection();
    // The first hit on the segment that is not the effect's own carrier (a gun never shoots the
    // officer holding it).
    SceneObject* castPastCarrier(const SegmentCaster& caster, const Vec3& from, const Vec3& to) const;
    bool carries(const SceneObject& o) const;
    void deliver(SceneObject& hit);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstPending_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
};

}  // namespace engine
