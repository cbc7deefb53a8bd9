#include "game/player/dog.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"

namespace game {

namespace {

// Distance bands to the officer, in units: beyond kFar it runs, between kNear and kFar it walks, and
// otherwise (kFar itself included) it stands.
constexpr float kFar = 4.5f;
constexpr float kNear = 2.0f;
struct Gait {
    float speed;  // units per second
    float blend;  // the animation's "move"
};
constexpr Gait kRun{5.0f, 0.7f};
constexpr Gait kWalk{2.5f, 0.2f};
// Beside him rather than on top of him when a start finds them apart.
constexpr engine::Vec3 kHeel{1.2f, 0.0f, -0.8f};

}  // namespace

void dog::describe(engine::TypeBuilder<dog>& t) {
    t.field("player", &dog::player).state("move", &dog::move).op("LoadDog", &dog::LoadDog);
}

void dog::start() {
    agent = getComponent<engine::NavMeshAgent>();
    animator = object().getComponentInChildren<engine::Animator>(true);
    LoadDog();
    // Not adopted yet: it waits, hidden, for the adoption to show it (this start does not run again).
    if (levelLoader.dog == 0) {
        object().setActive(false);
        return;
    }
    // A start after a death in another district puts the officer far from where the dog waits: it
    // starts at his heel instead of running across the city.
    if (player) object().setPosition(player->position() + kHeel);
}

void dog::update() {
    if (!player) return;
    const float d = engine::distance(object().position(), player->position());
    const Gait* gait = d > kFar ? &kRun : (d > kNear && d < kFar) ? &kWalk : nullptr;
    if (gait) {
        if (agent) {
            agent->speed = gait->speed;
            agent->setStopped(false);
            agent->setDestination(player->position());
        }
        if (animator) animator->setFloat("move", gait->blend);
        move = true;
    } else if (move) {
        if (agent) agent->setStopped(true);
        if (animator) animator->setFloat("move", 0.0f);
        move = false;
    }
}

}  // namespace game
