/*
 * Drives a rioter with physics: fixedUpdate pushes it forward and steers it towards its route
 * point or the officer, contact starts a swing, and damage checks the reach when the blow lands.
 * gethit only empties the health; update notices that and calls fall, which runs once because it
 * sets dead. From there a delayed offg sets deadon, and update shrinks the body until it is
 * switched off.
 */
#include "game/threats/riotmove.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/common/Colliders.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/moneydrop.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

namespace {

constexpr float kAtPoint = 2.0f;     // units from a route point that count as there
constexpr float kFightRange = 4.0f;  // units: the officer is taken on
constexpr float kReach = 1.0f;       // units: a blow lands
constexpr float kPush = 50.0f;       // forward acceleration
constexpr float kMarchTurn = 8.0f;   // slerp factor per second of step
constexpr float kFightTurn = 15.0f;
constexpr float kShrinkRate = 10.0f;  // local scale per second
constexpr float kLieFor = 3.5f;       // seconds before the body shrinks
constexpr float kBarShown = 1.5f;     // seconds
constexpr int kPay = 110;

engine::Animator* animatorOf(const engine::SceneObject& o) { return o.getComponentInChildren<engine::Animator>(); }

}  // namespace

void riotmove::describe(engine::TypeBuilder<riotmove>& t) {
    t.field("targets", &riotmove::targets)
        .field("police", &riotmove::police)
        .field("health", &riotmove::health)
        .field("money", &riotmove::money)
        .field("angry", &riotmove::angry);
    t.state("i", &riotmove::i).state("infight", &riotmove::infight).state("dead", &riotmove::dead)
        .state("deadon", &riotmove::deadon);
    t.op("gethit", &riotmove::gethit).op("damage", &riotmove::damage).op("offg", &riotmove::offg)
        .op("offh", &riotmove::offh);
    t.check([](const riotmove& r) -> std::string {
        return r.targets.empty() ? "a rioter needs at least one route point in 'targets'" : "";
    });
}

// ---- Marching and fighting ----------------------------------------------------------------------

void riotmove::fixedUpdate() {
    const float h = time().deltaTime();
    // infight still holds the previous step's result here, since it is set further down. On the
    // step the officer comes into range the rioter may therefore push both along its route and at
    // him; after that the route rests until he is out of range.
    if (!dead && !infight && !targets.empty()) {
        if (i < 0 || i >= static_cast<int>(targets.size())) i = 0;
        // Testing before steering lets the new point be used in the same step. An unset entry
        // measures 0 and so counts as reached, and a route of one point keeps wrapping to 0.
        if (engine::distance(object().position(), pointAt(i)) <= kAtPoint) {
            i = (i + 1) % static_cast<int>(targets.size());
            if (angry) angry->play();
        }
        const engine::Vec3 point = pointAt(i);
        if (object().position() != point) {
            push();
            turntowards(point, kMarchTurn * h);
        }
    }
    if (!dead && police && engine::distance(object().position(), police->position()) <= kFightRange) {
        infight = true;
        push();
        turntowards(police->position(), kFightTurn * h);
    } else {
        infight = false;
    }
}

// A route entry left unset keeps the rioter where it stands.
engine::Vec3 riotmove::pointAt(int k) const {
    engine::SceneObject* point = targets[static_cast<std::size_t>(k)];
    return point ? point->position() : object().position();
}

void riotmove::push() {
    // The push goes along the rioter's own forward, not at the goal, so turntowards is what steers
    // it. As an acceleration it ignores the body's mass.
    if (auto* body = getComponent<engine::Rigidbody>()) body->addForce(kPush * object().forward(), engine::ForceMode::Acceleration);
}

// About the vertical axis only, so a rioter never leans into the street.
void riotmove::turntowards(const engine::Vec3& point, float factor) {
    engine::Vec3 towards = point - object().position();
    towards.y = 0.0f;
    const engine::Quat facing = engine::lookRotation(towards, object().rotation());
    // The factor is the share of the remaining turn made in one step: over a 0.02 s step, 8 per
    // second closes 0.16 of it and 15 in a fight closes 0.3.
    object().setRotation(engine::slerp(object().rotation(), facing, factor));
}

void riotmove::onCollisionStay(const engine::Collision& collision) {
    // A rioter on the ground swings no more.
    if (dead || !collision.object) return;
    // Touching only starts the swing. A riotctrl object provokes one too, but damage measures the
    // distance to police alone.
    if (!collision.object->compareTag("police") && !collision.object->compareTag("riotctrl")) return;
    if (engine::Animator* a = animatorOf(object())) a->setTrigger("hit");
}

void riotmove::damage() {
    // The distance is measured when the blow lands, so an officer who has stepped more than 1 unit
    // away since the swing began goes unhurt.
    if (dead || !police || engine::distance(object().position(), police->position()) > kReach) return;
    if (auto* officer = police->getComponent<policemain>()) officer->riotdamage();
}

// ---- Falling ------------------------------------------------------------------------------------------

void riotmove::gethit() {
    // A fill runs from 0 to 1, so taking 1 empties it in one blow. The fall itself is left to
    // update, which tests for 0 or less.
    if (health) health->setFillAmount(health->fillAmount() - 1.0f);
    if (engine::Camera* camera = engine::Camera::main(engine()))
        if (auto* follow = camera->getComponent<cameramovement>()) follow->hit = true;
    invoke("offh", kBarShown);
}

void riotmove::offh() {
    showContainer(health, false);
}

void riotmove::offg() { deadon = true; }

void riotmove::update() {
    if (deadon) {
        // At 10 per second a body of scale 1 is gone in 0.1 s. The exact comparison below relies
        // on moveTowards ending on its goal.
        const engine::Vec3 s = engine::moveTowards(object().localScale(), engine::Vec3::zero(), kShrinkRate * time().deltaTime());
        object().setLocalScale(s);
        if (s == engine::Vec3::zero()) {
            object().detach();
            object().setActive(false);
            return;
        }
    }
    // Without a health image this test can't pass, so such a rioter never falls.
    if (!dead && health && health->fillAmount() <= 0.0f) fall();
}

void riotmove::fall() {
    if (police) {
        engine::Vec3 towards = police->position() - object().position();
        towards.y = 0.0f;
        object().setRotation(engine::lookRotation(towards, object().rotation()));
    }
    auto* body = getComponent<engine::Rigidbody>();
    if (body) body->isKinematic = true;
    if (engine::Animator* a = animatorOf(object())) a->setTrigger("die");
    // From here the march, the fight, the swings and a second fall are shut off, so the pay below
    // is given once.
    dead = true;
    if (body) body->freeAllConstraints();
    // Lying down, he is no longer in the way: the officer walks past him to the rest of the riot, and
    // his baton goes to a rioter still standing.
    disableColliders(object());
    invoke("offg", kLieFor);
    levelLoader.add(Key::money, kPay);
    moneydrop::release(money, police);
    if (InterstitialManager* ads = InterstitialManager::Instance) ads->ShowInterstitialAd();
}

}  // namespace game
