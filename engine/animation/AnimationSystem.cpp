#include "engine/animation/AnimationSystem.hpp"

#include <algorithm>

#include "engine/animation/Animator.hpp"

namespace engine {

void AnimationSystem::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::remove(Animator& animator) {
    auto it = std::find(animators_.begin(), animators_.end(), &animator);
    if (it == animators_.end()) return;
    if (iterating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

std::size_t AnimationSystem::size() const {
    return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::frameStep(float dt) {
    iterating_ = true;
    // By index and re-reading the size: clip events may wake new animators; they join the list at once
    // and advance from the frame after their start.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        if (a && a->isActiveAndEnabled() && a->readyToAdvance()) a->advance(dt);
    }
    iterating_ = false;
    if (holes_) {
        std::erase(animators_, nullptr);
        holes_ = false;
    }
}

void AnimationSystem::sceneUnloading(Scene& scene) {
    // Normally empty by now (onDestroy removes them); this covers objects never woken or torn down early.
    std::erase_if(animators_, [&](Animator* a) { return !a || &a->scene() == &scene; });
}

}  // namespace engine
