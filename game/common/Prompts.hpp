// The tutorial's on-screen prompts: an animation controller on the main camera whose triggers play the
// hints, woken by the tutorial component there (tut.activeanimator) before anyone fires one. The
// station, the district pads, the car and the weapon shop fire prompts of their own, so they reach the
// tutorial only by this role.
#pragma once

#include <string_view>

#include "engine/animation/Animator.hpp"
#include "engine/render/Camera.hpp"

namespace game {

class PromptAnimator {
public:
    virtual ~PromptAnimator() = default;
    // Enables the prompt controller and lets it run for a while (it sends itself to sleep later).
    virtual void activeanimator() = 0;
};

// Plays the prompt `trigger` ("tut77") on the main camera's prompt controller: the controller is
// enabled, the tutorial told, the trigger fired. A scene without a main camera or controller plays none.
inline void playPrompt(engine::Engine& engine, std::string_view trigger) {
    engine::Camera* camera = engine::Camera::main(engine);
    auto* prompts = camera ? camera->getComponent<engine::Animator>() : nullptr;
    if (!prompts) return;
    prompts->setEnabled(true);
    if (auto* tut = camera->getComponent<PromptAnimator>()) tut->activeanimator();
    prompts->setTrigger(trigger);
}

}  // namespace game
