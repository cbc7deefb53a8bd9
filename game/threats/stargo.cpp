/*
 * Animates two kinds of star, each in two stages held by go and then go1. stargo plays whenever it
 * is enabled: it pops to a random spot near its place, flies to endpos and hides itself. stargo1
 * waits for the officer's touch, rises above him, flies to the camera's star point, then adds one
 * to the star progress and starts safetyalarm's count and fill.
 */
#include "game/threats/stargo.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Camera.hpp"
#include "game/player/cameramovement.hpp"
#include "game/threats/safetyalarm.hpp"

namespace game {

void stargo::describe(engine::TypeBuilder<stargo>& t) {
    t.field("endpos", &stargo::endpos).state("fpos", &stargo::fpos).state("randompos", &stargo::randompos)
        .state("go", &stargo::go).state("go1", &stargo::go1);
}

void stargo::onEnable() {
    // The resting place is read from the current position, which is why update puts the star back
    // there after its flight.
    fpos = object().localPosition();
    randompos = {random().rangeFloat(-kPopSpread, kPopSpread), random().rangeFloat(-kPopSpread, kPopSpread), 0.0f};
    go = true;
}

void stargo::update() {
    const float dt = time().deltaTime();
    if (go) {
        const engine::Vec3 out = fpos + randompos;
        object().setLocalPosition(engine::moveTowards(object().localPosition(), out, kPopSpeed * dt));
        if (object().localPosition() == out) {
            go = false;
            go1 = true;
        }
    } else if (go1) {
        object().setLocalPosition(engine::moveTowards(object().localPosition(), endpos, kFlySpeed * dt));
        if (object().localPosition() == endpos) {
            go1 = false;
            object().setActive(false);
            object().setLocalPosition(fpos);
        }
    }
}

void stargo1::describe(engine::TypeBuilder<stargo1>& t) {
    t.field("cameramovement", &stargo1::cameramovement).state("go", &stargo1::go).state("go1", &stargo1::go1);
}

void stargo1::start() {
    // A pool star made in a prefab cannot name the camera; the main camera's follow camera it is.
    if (!cameramovement)
        if (engine::Camera* main = engine::Camera::main(engine())) cameramovement = main->getComponent<game::cameramovement>();
}

void stargo1::onTriggerEnter(engine::Collider& other) {
    // A star already on its way ignores further touches, and only a solid collider tagged police
    // collects it.
    if (!go && !go1 && !other.isTrigger && other.object().compareTag("police")) go = true;
}

void stargo1::update() {
    if (!cameramovement || (!go && !go1)) return;
    const float dt = time().deltaTime();
    if (go) {
        engine::SceneObject* officer = cameramovement->target;
        if (!officer) return;
        // Taken anew each frame, so the star follows a moving officer; the stage ends when it is
        // exactly at this point.
        const engine::Vec3 above = officer->position() + engine::Vec3{0.0f, kRise, 0.0f};
        object().setPosition(engine::moveTowards(object().position(), above, kUpSpeed * dt));
        if (object().position() == above) {
            go = false;
            go1 = true;
        }
    } else {
        engine::SceneObject* point = cameramovement->stargo1;
        // With no point to fly to, the star is still credited at once.
        if (!point) return arrive();
        object().setPosition(engine::moveTowards(object().position(), point->position(), kFlySpeed * dt));
        if (object().position() == point->position()) arrive();
    }
}

void stargo1::arrive() {
    go = false;
    go1 = false;
    object().setActive(false);
    // One star of progress per star collected, counted up and filled on the officer's display.
    levelLoader.add(Key::curStarprog, 1);
    // The star is added before the routines start because they load the progress as they begin.
    // Without an officer it is added but not displayed.
    if (!cameramovement || !cameramovement->target) return;
    if (auto* alarm = cameramovement->target->getComponent<safetyalarm>()) {
        alarm->startstarcount();
        alarm->startfill();
    }
}

}  // namespace game
