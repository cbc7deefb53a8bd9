// Advances every enabled Animator on an active object once per frame, after delayed calls and routines
// (the frame's "animation controllers advance and fire their clip events" step).
#pragma once

#include <vector>

#include "engine/core/Engine.hpp"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Animation; }
    // Animators join when they wake and leave when destroyed; both are safe during frameStep.
    void add(Animator& animator);
    void remove(Animator& animator);
    std::size_t size() const;

    void frameStep(float dt) override;
    void sceneUnloading(Scene& scene) override;

private:
    // Removed entries are nulled while a pass runs and swept after it, so clip events may create and
    // destroy animated objects.
    std::vector<Animator*> animators_;
    bool iterating_ = false;
    bool holes_ = false;
};

}  // namespace engine
