/*
 * Runs the officer's gunfights and katana swings on state kept in policemain: `enemy`, `oneshot`
 * and the held and shown flags named by the weapon table. engage() takes an enemy and, on later
 * calls, draws the held weapon and starts its fire once, which raises `oneshot`. face() works only
 * while `oneshot` is set: it turns him, tilts the camera and ends the fight through enemyexit()
 * when the enemy is down. enemyexit() finds the weapon to put away by the held flags, so
 * katanaclaim() calls it before changing them.
 */
#include "game/player/officer/OfficerWeapons.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/common/Show.hpp"
#include "game/common/Strikeable.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/officer/OfficerHealth.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

namespace {

constexpr float kTurnRate = 25.0f;       // per second: the facing's interpolation factor
constexpr float kTiltDistance = 5.0f;    // units of x between officer and enemy before the camera tilts
constexpr float kInterAfterKill = 2.0f;  // seconds
constexpr float kHealPerKill = 0.02f;    // of a full bar

// Starts (on) or stops the weapon's fire effects.
void fire(const policemain& officer, const Weapon& w, bool on) {
    auto set = [on](engine::ParticleEffect* effect) {
        if (!effect) return;
        if (on) effect->play();
        else effect->stop();
    };
    engine::SceneObject* weapon = officer.*w.object;
    switch (w.fire) {
    case Weapon::Fire::First:
        if (weapon) set(weapon->getComponentInChildren<engine::ParticleEffect>(true));
        break;
    case Weapon::Fire::All:
        if (weapon)
            for (engine::ParticleEffect* effect : weapon->getComponentsInChildren<engine::ParticleEffect>(true))
                set(effect);
        break;
    // This effect is a field of the officer, not something under the weapon object, so it is
    // reached through w.effect; looping is set before play so that it keeps firing until stopped.
    case Weapon::Fire::Own:
        if (engine::ParticleEffect* effect = officer.*w.effect) {
            if (on) effect->loop = true;
            set(effect);
        }
        break;
    case Weapon::Fire::None:
        break;
    }
}

void setGunidle(const policemain& officer, float value) {
    if (auto* animator = officer.object().getComponentInChildren<engine::Animator>()) animator->setFloat("gunidle", value);
}

}  // namespace

// A pick of 3 sets `deserthold` and clears the other five shop flags; the minigun and the specials
// are not touched, so one of them held earlier stays held.
void OfficerWeapons::activechecks() {
    officer_.Loadgun();
    const int pick = officer_.levelLoader.gunpick;
    if (pick < 0 || pick >= kShopPicks) return;
    for (const Weapon& w : weapons())
        if (w.gunpick >= 0 && w.gunpick < kShopPicks) officer_.*w.held = w.gunpick == pick;
}

bool OfficerWeapons::enemydown() const {
    engine::SceneObject* enemy = officer_.enemy;
    return !enemy || !enemy->activeInHierarchy() || (foe_ && foe_->isdead());
}

// Each member in the volume brings its own call, but `member` matters only when an enemy is
// chosen; otherwise the call draws on the one already taken.
void OfficerWeapons::engage(engine::SceneObject& member) {
    policemain& o = officer_;
    if (o.carry || o.dead) return;
    if (o.enemy && !enemydown())
        if (const Weapon* inhand = heldWeapon(o)) draw(*inhand);
    // The member is taken on this step and fired at from the next. One that fell before the fire
    // began is replaced, or he would stand by a body while the others shoot him.
    if (!o.enemy || (!o.oneshot && enemydown())) {
        o.enemy = &member;
        foe_ = member.getComponent<Opponent>();
    }
}

void OfficerWeapons::draw(const Weapon& w) {
    policemain& o = officer_;
    show(o.*w.object, true);
    o.*w.shown = true;
    // draw() is called again on later steps of the same fight, so `oneshot` keeps the effects from
    // being restarted each time.
    if (!o.oneshot) {
        fire(o, w, true);
        o.oneshot = true;
    }
    setGunidle(o, w.idle);
}

void OfficerWeapons::face() {
    policemain& o = officer_;
    if (!o.oneshot) return;
    if (engine::SceneObject* enemy = o.enemy) {
        engine::Vec3 towards = enemy->position() - o.object().position();
        towards.y = 0.0f;
        const engine::Quat facing = engine::lookRotation(towards, o.object().rotation());
        o.object().setRotation(engine::slerp(o.object().rotation(), facing, kTurnRate * o.time().deltaTime()));
        tilt(*enemy);
    }
    if (enemydown()) {
        enemyexit();
        // enemyexit() lowers this only when a weapon is held; lowering it here too lets engage()
        // replace the fallen enemy even if his hands are empty.
        o.oneshot = false;
    }
}

// With the officer at x 12 and the enemy at 4, dx is 8 and turnon1 is set; from -5 to 5 both flags
// are off.
void OfficerWeapons::tilt(const engine::SceneObject& enemy) {
    cameramovement* camera = officer_.followcamera();
    if (!camera) return;
    const float dx = officer_.object().position().x - enemy.position().x;
    camera->turnon1 = dx > kTiltDistance;
    camera->turnon = dx < -kTiltDistance;
}

void OfficerWeapons::enemyexit() {
    policemain& o = officer_;
    if (const Weapon* inhand = heldWeapon(o)) {
        fire(o, *inhand, false);
        show(o.*inhand->object, false);
        o.*inhand->shown = false;
        o.oneshot = false;
        o.enemy = nullptr;
        foe_ = nullptr;
    }
    if (cameramovement* camera = o.followcamera()) {
        camera->turnon = false;
        camera->turnon1 = false;
    }
}

void OfficerWeapons::donegang() {
    enemyexit();
    setGunidle(officer_, 0.0f);
    health_.heal(kHealPerKill);
    officer_.invoke("showintergang", kInterAfterKill);
}

void OfficerWeapons::showintergang() {
    if (officer_.enemy) return;
    if (InterstitialManager* ads = InterstitialManager::Instance) {
        ads->interstitial["placement"] = std::string("thugsKill");
        ads->ShowInterstitialAd();
    }
}

void OfficerWeapons::strike(engine::SceneObject& member) {
    policemain& o = officer_;
    if (!o.katanahold || o.dead) return;
    const auto* opponent = member.getComponent<Opponent>();
    if (opponent && opponent->isdead()) return;
    auto* victim = member.getComponent<Strikeable>();
    if (!victim || victim == o.enemykatana.get()) return;
    // enemykatana is the one policemain::killenemy strikes; keeping it also stops further contacts
    // with the same victim from triggering the swing again.
    o.enemykatana = victim;
    if (auto* animator = o.object().getComponentInChildren<engine::Animator>()) animator->setTrigger("sword");
}

void OfficerWeapons::katanaclaim() {
    enemyexit();
    for (const Weapon& w : weapons())
        if (!w.katanaKeeps) officer_.*w.held = false;
    officer_.katanahold = true;
}

}  // namespace game
