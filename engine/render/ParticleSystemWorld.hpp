// Runs every particle effect on an active object: bullets (effects that collide) in each fixed step,
// after the physics step and its callbacks, so hits land in the order the frame documents; visual
// particles once per frame. Install it after the physics world so its fixed step comes second.
#pragma once

#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

class ParticleEffect;

class ParticleSystemWorld : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Particles; }
    explicit ParticleSystemWorld(Engine& engine) : engine_(engine) {}

    // Effects join when they wake and leave when destroyed; both are safe inside a hit callback.
    void add(ParticleEffect& effect);
    void remove(ParticleEffect& effect);
    std::size_t size() const;

    // Casts with the engine's SegmentCaster when there is one; without it bullets fly through everything.
    void fixedStep(float dt) override;
    void frameStep(float dt) override;
    void sceneUnloading(Scene& scene) override;

private:
    void run(float dt, bool colliding);

    Engine& engine_;
    std::vector<ParticleEffect*> effects_;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine
