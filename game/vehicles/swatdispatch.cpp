/*
 * Takes one SWAT officer through a drop: down the rope, a fight on the ground, and back into the
 * cabin. The helicopter calls lower, pullup and getback; update moves him according to godown and
 * goup, and arrive opens the fight by setting shootready. From then on onTriggerStay picks the
 * enemy, shoot and checkagain run as delayed calls, and update turns him and notices a death. The
 * cabin pose saved in start is where pullup and getback return him.
 */
#include "game/vehicles/swatdispatch.hpp"

#include <cmath>

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/threats/enemyonfoot.hpp"
#include "game/vehicles/policeheli.hpp"

namespace game {

void swatdispatch::describe(engine::TypeBuilder<swatdispatch>& t) {
    t.field("revolver", &swatdispatch::revolver)
        .state("godown", &swatdispatch::godown).state("goup", &swatdispatch::goup)
        .state("shootready", &swatdispatch::shootready).state("move", &swatdispatch::move)
        .state("enemy", &swatdispatch::enemy).state("oneshot", &swatdispatch::oneshot)
        .state("fpos", &swatdispatch::fpos).state("parent", &swatdispatch::parent)
        .op("getback", &swatdispatch::getback).op("donegang", &swatdispatch::donegang)
        .op("shoot", &swatdispatch::shoot).op("checkagain", &swatdispatch::checkagain);
}

void swatdispatch::start() {
    engine::SceneObject& self = object();
    fpos = self.localPosition();
    frot = self.localRotation();
    parent = self.parent();
    placed_ = true;
    // Looked up while he still hangs under the helicopter; after arrive detaches him, a search
    // through his parents would not reach it.
    heli_ = self.getComponentInParent<policeheli>();
    animator_ = self.getComponentInChildren<engine::Animator>(true);
    muzzle_ = revolver ? revolver->getComponentInChildren<engine::ParticleEffect>(true) : nullptr;
}

void swatdispatch::setflag(const char* name, bool on) {
    if (animator_) animator_->setBool(name, on);
}

void swatdispatch::gunfire(bool on) {
    if (muzzle_) on ? muzzle_->play() : muzzle_->stop();
}

engine::Quat swatdispatch::facing(const engine::Quat& now, const engine::Vec3& from, const engine::Vec3& target, float t) {
    engine::Quat look = engine::lookRotation(target - from, now);
    // Only the heading: the tilt towards a target above or below is dropped.
    look.x = 0.0f;
    // With x and z gone, y and w keep their ratio and normalizing restores the length. A 90 degree
    // heading tilted by 60 has y and w of about 0.61 each, which become 0.71 each: 90 degrees,
    // level.
    look.z = 0.0f;
    if (std::abs(look.y) + std::abs(look.w) < 1e-6f) return now;
    return engine::slerp(now, look.normalized(), t);
}

// ---- On the rope ---------------------------------------------------------------------------------------

void swatdispatch::lower() {
    godown = true;
    goup = false;
}

void swatdispatch::pullup() {
    goup = true;
    godown = false;
}

void swatdispatch::arrive() {
    godown = false;
    shootready = true;
    if (heli_) heli_->landed();
    object().detach();  // he stays where he landed while the helicopter flies on
    setflag("shoot", true);
    gunfire(true);
    if (InterstitialManager* ads = InterstitialManager::Instance) ads->ShowInterstitialAd();
}

void swatdispatch::getback() {
    engine::SceneObject& self = object();
    // A shot or stand-down still pending would otherwise act on him after the reset.
    cancelInvoke("shoot");
    cancelInvoke("checkagain");
    godown = goup = shootready = oneshot = move = false;
    enemy = nullptr;
    setflag("shoot", false);
    setflag("move", false);
    gunfire(false);
    // An officer who has never run start has no saved pose or parent, so his place is left alone.
    if (placed_) {
        self.setParent(parent, /*worldPoseStays=*/false);
        self.setLocalPosition(fpos);
        self.setLocalRotation(frot);
    }
    self.setActive(false);
}

void swatdispatch::update() {
    engine::SceneObject& self = object();
    const float step = kRopeSpeed * time().deltaTime();
    if (goup) {
        // Local coordinates make the target move with the helicopter. The equality test below
        // relies on moveTowards stopping exactly on its target.
        self.setLocalPosition(engine::moveTowards(self.localPosition(), fpos, step));
        if (self.localPosition() == fpos) {
            goup = false;
            shootready = false;
            if (heli_) heli_->backincabin();
            setflag("shoot", false);
            setflag("move", false);
            self.setActive(false);
            return;
        }
    }
    if (godown) {
        const engine::Vec3 at = self.position();
        // x and z are read afresh each frame, so he follows the helicopter sideways while only his
        // height is driven: 0.16 m in a frame of 0.02 s.
        const engine::Vec3 ground{at.x, kGround, at.z};
        self.setPosition(engine::moveTowards(at, ground, step));
        if (self.position().y == kGround) arrive();
    }
    if (oneshot && enemy) {
        self.setRotation(facing(self.rotation(), self.position(), enemy->object().position(), kTurnRate * time().deltaTime()));
        if (enemy->dead) {
            donegang();
            oneshot = false;
        }
    }
    if (enemy && enemy->dead) donegang();
}

// ---- Fighting ------------------------------------------------------------------------------------------

void swatdispatch::onTriggerStay(engine::Collider& other) {
    if (!shootready) return;
    engine::SceneObject& o = other.object();
    if (!o.compareTag("enemyonfoot")) return;
    auto* member = o.getComponent<enemyonfoot>();
    if (!member || member->bankrobber) return;
    // The member sensed last becomes the enemy, even in mid-fight; oneshot keeps such a change
    // from scheduling a second shot.
    enemy = member;
    if (member->dead) {
        donegang();
    } else if (!oneshot) {
        invoke("shoot", kShootDelay);
        oneshot = true;
    }
}

void swatdispatch::shoot() {
    setflag("shoot", true);
    move = false;
    gunfire(true);
}

void swatdispatch::donegang() {
    oneshot = false;
    enemy = nullptr;
    // A shot may still be pending here. If he senses an enemy at 0 s who dies at 0.4 s, shoot runs
    // at 1.0 s and checkagain stops the fire at 1.4 s.
    invoke("checkagain", kCheckAgain);
}

void swatdispatch::checkagain() {
    if (enemy) return;  // a new enemy was taken meanwhile
    gunfire(false);
    oneshot = false;
    move = false;
    setflag("shoot", false);
    setflag("move", true);
}

}  // namespace game
