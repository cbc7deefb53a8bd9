/*
 * Keeps the list of living effects and steps them in two separate passes, one for colliding
 * effects and one for visual ones. Hit handlers can add or remove effects during a pass, so the
 * list may grow, and removals leave null holes that are swept out once the pass ends.
 */
#include "engine/render/ParticleSystemWorld.hpp"

#include <algorithm>

#include "engine/core/SegmentCaster.hpp"
#include "engine/render/ParticleEffect.hpp"

namespace engine {

void ParticleSystemWorld::add(ParticleEffect& effect) {
    if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) effects_.push_back(&effect);
}

void ParticleSystemWorld::remove(ParticleEffect& effect) {
    auto it = std::find(effects_.begin(), effects_.end(), &effect);
    if (it == effects_.end()) return;
    // Erasing now would shift later effects down a place, and the running loop would skip one.
    if (iterating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        effects_.erase(it);
    }
}

std::size_t ParticleSystemWorld::size() const {
    // Holes left during a pass are not counted.
    return static_cast<std::size_t>(std::count_if(effects_.begin(), effects_.end(), [](ParticleEffect* e) { return e; }));
}

void ParticleSystemWorld::run(float dt, bool colliding) {
    const SegmentCaster* caster = colliding ? engine_.find<SegmentCaster>() : nullptr;
    iterating_ = true;
    // By index and re-reading the size: hit handlers may wake new effects.
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        ParticleEffect* e = effects_[i];
        if (e && e->collides == colliding && e->isActiveAndEnabled()) e->simulate(dt, caster);
    }
    iterating_ = false;
    if (holes_) {
        std::erase(effects_, nullptr);
        holes_ = false;
    }
}

void ParticleSystemWorld::fixedStep(float dt) { run(dt, true); }

void ParticleSystemWorld::frameStep(float dt) { run(dt, false); }

void ParticleSystemWorld::sceneUnloading(Scene& scene) {
    // Reads each effect's scene, so it must run while the effects still exist. Their later remove
    // calls find nothing and return.
    std::erase_if(effects_, [&](ParticleEffect* e) { return !e || &e->scene() == &scene; });
}

}  // namespace engine
