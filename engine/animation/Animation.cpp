/*
 * Wires animation into an engine: the component type is registered first, then the engine takes
 * ownership of the library that loads controllers and of the system that advances animators. The
 * presence of that system is also what marks animation as installed already.
 */
#include "engine/animation/Animation.hpp"

#include <memory>

#include "engine/animation/AnimationSystem.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/animation/AnimatorLibrary.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace engine {

void installAnimation(Engine& engine, const Content& content) {
    if (engine.find<AnimationSystem>()) {
        log::warning("installAnimation: animation is installed already; ignored");
        return;
    }
    engine.types().add<Animator>("Animator");
    engine.own(std::make_unique<AnimatorLibrary>(content.animators(), &engine.types()));
    engine.own(std::make_unique<AnimationSystem>());
}

void installAnimation(Engine& engine) {
    if (const Content* content = engine.find<Content>()) installAnimation(engine, *content);
    else installAnimation(engine, Content::locate("content"));
}

}  // namespace engine
