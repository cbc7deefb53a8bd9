/*
 * Moves a walker in a straight line from point to point on each fixed step, turning it towards its
 * goal and wrapping to the first point after the last. setWalking switches the whole component,
 * while kidnapped halts only the stepping; i survives both, so the walk resumes towards the same
 * point.
 */
#include "game/threats/pedestwalk.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"

namespace game {

namespace {

constexpr float kReached = 1.0f;  // units from a point that count as there
constexpr float kTurn = 4.0f;     // slerp factor per second of step

}  // namespace

void pedestwalk::describe(engine::TypeBuilder<pedestwalk>& t) {
    t.field("points", &pedestwalk::points)
        .field("speed", &pedestwalk::speed, {.min = 0.0f, .unit = "units/s"})
        .field("anim1", &pedestwalk::anim1);
    t.state("i", &pedestwalk::i).state("kidnapped", &pedestwalk::kidnapped);
}

void pedestwalk::setWalking(bool on) {
    setEnabled(on);
    if (!on || anim1.empty()) return;
    if (auto* animator = object().getComponentInChildren<engine::Animator>()) animator->setController(anim1);
}

void pedestwalk::fixedUpdate() {
    if (kidnapped || points.empty()) return;
    // An index outside the list restarts the loop at point 0, so the lookup below can't run past
    // the end.
    if (i < 0 || i >= static_cast<int>(points.size())) i = 0;
    engine::SceneObject* point = points[static_cast<std::size_t>(i)];
    if (!point) return;
    const float h = time().deltaTime();
    const engine::Vec3 goal = point->position();
    object().setPosition(engine::moveTowards(object().position(), goal, speed * h));
    engine::Vec3 towards = goal - object().position();
    // With the height kept, a point above or below the walker would tilt the figure.
    towards.y = 0.0f;
    const engine::Quat facing = engine::lookRotation(towards, object().rotation());
    object().setRotation(engine::slerp(object().rotation(), facing, kTurn * h));
    if (engine::distance(object().position(), goal) <= kReached) i = (i + 1) % static_cast<int>(points.size());
}

}  // namespace game
