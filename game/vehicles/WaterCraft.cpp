/*
 * Shared behaviour of the water vehicles, in three parts. PoliceCraft seats and unseats the
 * officer, switching its own body between driven and parked, and points an arrow to the landing
 * place. FleeingCraft steers from waypoint to waypoint in fixedUpdate until hit empties its
 * health, after which delayed calls and update clear the wreck away. CraftPad runs the rest after
 * a ride: the return zone is a child of the pad, and wait and the countdown live on the pad.
 */
#include "game/vehicles/WaterCraft.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/city/points.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/moneydrop.hpp"
#include "game/player/policemain.hpp"
#include "game/vehicles/OfficerSeat.hpp"

namespace game {

namespace {

using engine::Vec3;

constexpr float kRamBlast = 300.0f, kRamBlastRadius = 500.0f;
constexpr float kExplodeAfter = 0.1f, kShrinkAfter = 5.5f, kHealthShown = 1.5f;
// Nearer to the waypoint than this, there is no useful direction to steer by.
constexpr float kCoincide = 0.00001f;

cameramovement* followCamera(const engine::Component& c) {
    engine::Camera* camera = engine::Camera::main(c.engine());
    return camera ? camera->getComponent<cameramovement>() : nullptr;
}

}  // namespace

// ---- The police craft ------------------------------------------------------------------------------------

void PoliceCraft::update() {
    if (!arrowgo || !arrowp || !getoutp) return;
    const Vec3 to = getoutp->position() - arrowp->position();
    // A zero vector has no direction, so the arrow keeps its rotation when it sits on the landing
    // place.
    if (!engine::approximately(to, Vec3::zero())) arrowp->setRotation(engine::lookRotation(to, arrowp->rotation()));
}

void PoliceCraft::showwayback() {
    show(getoutp, true);
    arrowgo = true;
    show(arrowp, true);
}

policemain* PoliceCraft::seatOfficer() {
    policemain* cop = officerFor(police, object());
    if (!cop) return nullptr;
    // Noted before takeSeat, while he is still where he stood on boarding.
    policestartpos = cop->object().position();
    takeSeat(*cop, kind_.vehicle);
    if (auto* body = getComponent<engine::Rigidbody>()) {
        // The body is dynamic only while ridden; unseatOfficer makes it kinematic again, so a
        // parked craft is not pushed away.
        body->isKinematic = false;
        // Upright, and held at the water's surface: nothing else keeps a craft afloat, and a ram
        // would push it under the one it rams.
        body->constraints = engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ |
                            engine::Rigidbody::kFreezePositionY;
    }
    return cop;
}

policemain* PoliceCraft::unseatOfficer(const Vec3& at) {
    policemain* cop = officerFor(police, object());
    if (!cop) return nullptr;
    leaveSeat(*cop, at);
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
    playSirens(false);
    return cop;
}

void PoliceCraft::playSirens(bool on) {
    for (engine::ParticleEffect* e : siren)
        if (e) on ? e->play() : e->stop();
}

void PoliceCraft::moveBy(const Vec3& offset) {
    const Vec3 to = object().position() + offset;
    // Both the body and the object are set, so physics and scene agree on the place at once.
    if (auto* body = getComponent<engine::Rigidbody>()) body->setPosition(to);
    object().setPosition(to);
}

// ---- A fleeing craft -------------------------------------------------------------------------------------

void FleeingCraft::start() {
    // The table row holds a pointer to a member of cameramovement, so chasedBy selects which of
    // the camera's targets this craft takes as its pursuer.
    if (cameramovement* camera = followCamera(*this)) police = camera->*VehicleMode::row(kind_.chasedBy).target;
    if (engine::SceneObject* who = scene().findWithTag("police")) officer = who->getComponent<policemain>();
}

void FleeingCraft::dirfind() { points::driveOn(gopoint, lastpoint, random(), object(), warnedWaypoint_); }

void FleeingCraft::fixedUpdate() {
    if (dead || !gopoint) return;
    engine::SceneObject& self = object();
    // Arrival is checked before the direction is taken, so that the step steers by the waypoint
    // dirfind has chosen.
    if (distance(self.position(), gopoint->object().position()) < kArrive) dirfind();
    const Vec3 to = gopoint->object().position() - self.position();
    if (to.length() < kCoincide) return;
    auto* body = getComponent<engine::Rigidbody>();
    if (!body) return;
    // The push goes along the craft's own forward axis, not straight at the waypoint; the turn
    // below is what brings it round, in a curve.
    body->addForce(self.forward() * kind_.acceleration, engine::ForceMode::Acceleration);
    // A craft driving stern first turns its back to the waypoint. Level: the water is flat.
    const float facing = kind_.acceleration < 0.0f ? -1.0f : 1.0f;
    // With a negative acceleration and a waypoint at (3, 1, 4) from the craft, look is (-3, 0,
    // -4): the bow turns away and the backward push carries it there.
    const Vec3 look{facing * to.x, 0.0f, facing * to.z};
    // A waypoint straight above or below leaves nothing once the height is dropped, so the heading
    // is kept.
    if (engine::approximately(look, Vec3::zero())) return;
    body->setRotation(engine::slerp(self.rotation(), engine::lookRotation(look, self.rotation()),
                                    kTurnRate * time().fixedDeltaTime()));
}

void FleeingCraft::update() {
    if (!deadon) return;
    engine::SceneObject& self = object();
    self.setLocalScale(engine::moveTowards(self.localScale(), Vec3::zero(), kShrinkRate * time().deltaTime()));
    // Deactivated only at exactly zero, which moveTowards reaches.
    if (self.localScale() == Vec3::zero()) self.setActive(false);
}

void FleeingCraft::offh() { showContainer(health, false); }

bool FleeingCraft::hit(float damage) {
    showContainer(health, true);
    if (health) health->setFillAmount(health->fillAmount() - damage);
    if (hitpo) hitpo->play();
    if (cameramovement* camera = followCamera(*this)) camera->hit = true;
    invoke("offh", kHealthShown);
    // The result is true only for a hit that leaves the bar empty. Without a health image the
    // craft cannot be sunk.
    if (!health || health->fillAmount() > 0.0f) return false;
    // Stops the steering in fixedUpdate, so the wreck is left to the physics.
    dead = true;
    if (auto* body = getComponent<engine::Rigidbody>()) body->freeAllConstraints();
    invoke("expl", kExplodeAfter);
    invoke("offg", kShrinkAfter);
    levelLoader.add(Key::money, kind_.pay);
    moneydrop::release(money, police);
    return true;
}

void FleeingCraft::blowup() {
    if (auto* body = getComponent<engine::Rigidbody>()) {
        // Without drag the throw is not slowed. The constraints go before the force, or they would
        // hold the craft level against it.
        body->drag = 0.0f;
        body->freeAllConstraints();
        // From the police car, as the street chase's wrecks are thrown.
        if (cameramovement* camera = followCamera(*this); camera && camera->target1)
            body->addExplosionForce(kRamBlast, camera->target1->position(), kRamBlastRadius);
    }
    if (explo) explo->play();
}

bool FleeingCraft::bringnext() {
    seacheck* group = object().getComponentInParent<seacheck>();
    // Without a seacheck above it in the hierarchy there is no group to release from, and the
    // answer is false.
    return group && group->release();
}

// ---- The shore pad and its return zone -------------------------------------------------------------------

bool CraftPad::isOfficer(const engine::Collider& other) {
    return !other.isTrigger && other.object().compareTag("police");
}

CraftPad* CraftPad::parentpad() const {
    engine::SceneObject* up = object().parent();
    return up ? up->getComponent<CraftPad>() : nullptr;
}

void CraftPad::onTriggerExit(engine::Collider& other) {
    // Outside a rest the panel is left alone.
    if (wait && isOfficer(other)) show(timerc, false);
}

void CraftPad::returned(Drivable& craft, const char* placement) {
    CraftPad* pad = parentpad();
    if (!pad) {
        engine::log::error(object().path() + ": a return zone must be a child of its pad; the ride ends without a rest");
        pad = this;
    }
    // Raised before getout, so that anything the officer's return sets off already finds the pad
    // resting.
    pad->wait = true;
    craft.getout();
    // Started on the pad, not on the return zone, because Fade uses the pad's timer and rest
    // length and clears the pad's wait.
    pad->startRoutine(pad->Fade());
    requestInterstitial(placement);
}

engine::Routine CraftPad::Fade() {
    // Zero is shown for a second as well: a rest of 5 shows 5 to 0 and lasts six seconds before
    // wait is cleared.
    for (int left = restSeconds_; left >= 0; --left) {
        if (timer) timer->setText(std::to_string(left));
        co_await engine::wait(1.0f);
    }
    wait = false;
}

}  // namespace game
