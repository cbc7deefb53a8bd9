/*
 * Runs a foe on foot from sensing to death. Trigger entries choose the target and set `shoot`; the
 * physics step then turns and strafes, and ends the fire once the target's body is hidden. Hits
 * take fill off the health image, which is where the health is kept, and killed() tests it after a
 * hit. A death sets `dead`, which the sensing, steering and damage callbacks test first, and after
 * a delay `deadon` lets update() shrink the body. A wave member then goes back to its container,
 * inactive, until onEnable() revives it.
 */
#include "game/threats/enemyonfoot.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/moneydrop.hpp"
#include "game/player/policemain.hpp"
#include "game/threats/gunman.hpp"
#include "game/threats/wavekilled.hpp"

namespace game {

namespace {

// From full health seven of these kill: six leave about 0.1 and the seventh takes the fill to zero
// or below.
constexpr float kBullet = 0.15f;         // of its health: a shot of the officer, a gunman or the jet ski
constexpr float kGrenade = 1.0f;
// Two hits kill from full health, provided the second lands after the hit lock of the first has
// run out.
constexpr float kSniper = 0.5f;
constexpr float kKatana = 1.0f;
constexpr float kBat = 0.09f;            // of the officer's health
constexpr float kHitLock = 0.3f;         // seconds a grenade or sniper hit blocks the next one
constexpr float kShootDelay = 0.3f;      // seconds from sensing to the first shot
constexpr float kStrafeFor = 3.0f;       // seconds one strafe direction lasts
constexpr float kStrafeReach = 3.0f;     // the strafe direction's length
constexpr float kStrafePush = 20.0f;     // acceleration per unit of strafe direction
constexpr float kBarShown = 1.5f;        // seconds
constexpr float kFlash = 0.15f;          // seconds of the hit flash
constexpr float kLieFor = 5.5f;          // seconds the body lies before it shrinks away
constexpr float kBatSwing = 1.0f;        // seconds
constexpr float kShrinkRate = 5.0f;      // local scale per second
constexpr float kAtPoint = 0.5f;         // units: a robber point reached
constexpr float kRunTurnSpeed = 120.0f;  // degrees per second: a robber running on
constexpr int kKillPay = 170;
constexpr int kKatanaPay = 175;
constexpr float kRankPerKill = 0.3f;     // of a bar
constexpr int kRankProgressBelow = 5;    // from this rank only `bank` members give progress

}  // namespace

void enemyonfoot::describe(engine::TypeBuilder<enemyonfoot>& t) {
    t.field("wave", &enemyonfoot::wave).field("walk", &enemyonfoot::walk)
        .field("bankrobber", &enemyonfoot::bankrobber).field("coldhit", &enemyonfoot::coldhit)
        .field("molotov", &enemyonfoot::molotov).field("ski", &enemyonfoot::ski)
        .field("plane", &enemyonfoot::plane).field("guard", &enemyonfoot::guard)
        .field("bank", &enemyonfoot::bank).field("forswat", &enemyonfoot::forswat)
        .field("gun", &enemyonfoot::gun).field("health", &enemyonfoot::health)
        .field("white", &enemyonfoot::white).field("money", &enemyonfoot::money)
        .field("robberpoints", &enemyonfoot::robberpoints).field("policeplane", &enemyonfoot::policeplane)
        .field("player", &enemyonfoot::player).field("cocktail", &enemyonfoot::cocktail)
        .field("limo", &enemyonfoot::limo);
    t.state("dead", &enemyonfoot::dead).state("shoot", &enemyonfoot::shoot).state("police", &enemyonfoot::police)
        .state("onewalk", &enemyonfoot::onewalk).state("walkpos", &enemyonfoot::walkpos)
        .state("deadon", &enemyonfoot::deadon).state("fmat", &enemyonfoot::fmat)
        .state("oneswat", &enemyonfoot::oneswat).state("target", &enemyonfoot::target)
        .state("fparent", &enemyonfoot::fparent).state("fscale", &enemyonfoot::fscale)
        .state("fpos", &enemyonfoot::fpos).state("gothit", &enemyonfoot::gothit);
    // Several of these names are also the strings given to invoke() below, so a rename has to
    // change both.
    t.op("katanakill", &enemyonfoot::katanakill).op("policehit", &enemyonfoot::policehit)
        .op("throwmolotov", &enemyonfoot::throwmolotov).op("shooton", &enemyonfoot::shooton)
        .op("walkchange", &enemyonfoot::walkchange).op("offh", &enemyonfoot::offh)
        .op("bulchange", &enemyonfoot::bulchange).op("hitoff", &enemyonfoot::hitoff)
        .op("offground", &enemyonfoot::offground).op("offhit", &enemyonfoot::offhit);
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void enemyonfoot::start() {
    animator_ = object().getComponentInChildren<engine::Animator>(true);
    // Without a gun the muzzle stays null, and shooton() and stopgun() then do nothing.
    muzzle_ = gun ? gun->getComponentInChildren<engine::ParticleEffect>(true) : nullptr;
    skinned = object().getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    // Read before a hit can swap in the flash material, because bulchange() returns to this name.
    if (skinned) fmat = skinned->materialName();
    // The wave chase, the bat's damage, the katana's credit and guarddown() all go through
    // `player`.
    if (!player)
        if (engine::Camera* camera = engine::Camera::main(engine()))
            if (auto* follow = camera->getComponent<cameramovement>()) player = follow->target.get();
    if (!health)
        engine::log::warning("enemyonfoot on " + object().path() + ": no health bar; nothing can kill it");
    if (limo) limocar_ = limo->getComponent<GuardedCar>();
    if (bankrobber) {
        // The agent must be found before runtonextpoint(), which sends it on its first run.
        agent_ = getComponent<engine::NavMeshAgent>();
        if (robberpoints.empty())
            engine::log::warning("enemyonfoot on " + object().path() + ": a bank robber without robber points stands still");
        runtonextpoint();
        setflag("runshoot", true);
    }
    if (wave) {
        agent_ = getComponent<engine::NavMeshAgent>();
        setflag(coldhit || molotov ? "batwalk" : "walkshoot", true);
        // Remembered while it still sits in its container: countwave() detaches it at death, and
        // shrink() needs these three values to put it back.
        fparent = object().parent();
        fscale = object().localScale();
        fpos = object().position();
    }
}

// Revives a reused wave member. shrink() leaves it inactive with `dead` still set and the tag
// still "Untagged", so both are reset here; otherwise it would ignore hits and gunmen would not
// notice it. Others are not reused and return at once.
void enemyonfoot::onEnable() {
    if (!wave) return;
    agent_ = getComponent<engine::NavMeshAgent>();
    // Its death stopped the agent; back in a wave it must walk again.
    if (agent_) agent_->setStopped(false);
    // Looked up here too, in case start() has not cached it yet.
    if (!animator_) animator_ = object().getComponentInChildren<engine::Animator>(true);
    setflag(coldhit || molotov ? "batwalk" : "walkshoot", true);
    dead = false;
    object().setTag("enemyonfoot");
    if (health) health->setFillAmount(1.0f);
}

engine::Animator* enemyonfoot::animator() const { return animator_; }

void enemyonfoot::setflag(const char* name, bool on) {
    if (engine::Animator* a = animator()) a->setBool(name, on);
}

void enemyonfoot::stopgun() {
    if (muzzle_) muzzle_->stop();
}

// ---- Steering ------------------------------------------------------------------------------------------

void enemyonfoot::fixedUpdate() {
    if (dead) return;
    // Set again on every physics step because the officer keeps moving.
    if (wave && agent_ && player && agent_->isActiveAndEnabled()) agent_->setDestination(player->position());
    // Stands before the `shoot` test so that a robber keeps running from point to point while he
    // fires. Height is left out of the gap, so a point above or below his pivot still counts as
    // reached.
    if (bankrobber) {
        engine::Vec3 gap = object().position() - target;
        gap.y = 0.0f;
        if (gap.length() <= kAtPoint) runtonextpoint();
    }
    if (!shoot) return;
    const float step = time().deltaTime();
    // All three must hold: a target, a body found on it, and that body still shown. Once this
    // fails, `shoot` is cleared and fire resumes only after a new trigger entry.
    const bool visible = police && skin && skin->isActiveAndEnabled();
    if (!visible) {
        // The target is out of sight: in a vehicle, or gone.
        shoot = false;
        setflag(shootingflag(), false);
        stopgun();
        return;
    }
    if (bankrobber) {
        // Keeps the agent from turning him along his path while turntowards() faces him to the
        // target; onTriggerExit() gives the turn speed back.
        if (agent_) agent_->angularSpeed = 0.0f;
        turntowards(police->position(), 6.0f * step);
    }
    if (walk && !bankrobber) {
        // One random direction is held until walkchange() clears `onewalk`, then the next step
        // draws another. Without the latch it would draw a new one on every step and only jitter.
        if (!onewalk) {
            invoke("walkchange", kStrafeFor);
            walkpos = random().insideUnitCircle() * kStrafeReach;
            onewalk = true;
        }
        // The y of the flat direction drives world z. A direction of (1.5, -2) pushes with 30
        // along x and -40 along z; the limit is 3 * 20 = 60. Acceleration mode leaves the body's
        // mass out of it.
        if (auto* body = getComponent<engine::Rigidbody>())
            body->addForce({kStrafePush * walkpos.x, 0.0f, kStrafePush * walkpos.y}, engine::ForceMode::Acceleration);
        turntowards(police->position(), 3.0f * step);
    } else if (!walk) {
        turntowards(police->position(), 3.0f * step);
    }
}

// Turns about the vertical axis only, so it never leans.
void enemyonfoot::turntowards(const engine::Vec3& point, float factor) {
    engine::Vec3 towards = point - object().position();
    towards.y = 0.0f;
    const engine::Quat facing = engine::lookRotation(towards, object().rotation());
    // The factor is a share of the remaining angle, so the turn slows as it closes in. With a step
    // of 0.02 s a strafing foe covers 0.06 of it per step and a bank robber 0.12.
    object().setRotation(engine::slerp(object().rotation(), facing, factor));
}

void enemyonfoot::runtonextpoint() {
    // The draw may give the point just reached; the next physics step then finds the gap still
    // small and draws again. An unset entry keeps the old `target`.
    if (robberpoints.empty()) return;
    const auto k = static_cast<std::size_t>(random().rangeInt(0, static_cast<int>(robberpoints.size())));
    if (engine::SceneObject* point = robberpoints[k]) target = point->position();
    if (agent_ && agent_->isActiveAndEnabled()) agent_->setDestination(target);
}

// ---- Sensing -------------------------------------------------------------------------------------------

void enemyonfoot::takeaim(engine::SceneObject& at) {
    // `shoot` goes up at once, so turning starts now, while the muzzle waits for shooton(). `skin`
    // is taken from the new target because fixedUpdate() ends the fire when that body is hidden.
    shoot = true;
    police = &at;
    skin = at.getComponentInChildren<engine::SkinnedMeshRenderer>();
    invoke("shooton", kShootDelay);
}

// The tests are independent, so one entry can match several: a foe with `molotov` but not
// `coldhit` both takes aim at the officer and stops to throw.
void enemyonfoot::onTriggerEnter(engine::Collider& other) {
    if (dead) return;
    engine::SceneObject& o = other.object();
    const bool officer = o.compareTag("police");
    if (officer && bankrobber && !coldhit) {
        takeaim(o);
        setflag("runshoot", true);
    }
    if (officer && !bankrobber && !coldhit) {
        takeaim(o);
        setflag(shootingflag(), true);
    }
    // `oneswat` keeps a second gunman from taking over the aim until a gunman leaves the trigger.
    // The officer's branches don't look at it, so he can still draw the fire.
    if (o.compareTag("gunman") && !oneswat && !bankrobber && !coldhit) {
        oneswat = true;
        takeaim(o);
        setflag(shootingflag(), true);
    }
    // Only the target is noted. `shoot` stays false, so fixedUpdate() neither strafes nor turns a
    // bat swinger by hand.
    if (officer && coldhit) {
        police = &o;
        skin = o.getComponentInChildren<engine::SkinnedMeshRenderer>();
    }
    if (officer && molotov) {
        police = &o;
        // It stands still to throw; onTriggerExit() sets the agent going again.
        if (agent_) agent_->setStopped(true);
        setflag("throw", true);
    }
    if (o.compareTag("policeski") && ski && !bankrobber && !coldhit) {
        shoot = true;
        police = &o;
        skin = o.getComponentInChildren<engine::SkinnedMeshRenderer>();
        // The chase hears of the attack on sensing, 0.3 s before the muzzle starts.
        if (auto* chase = o.getComponentInParent<JetSkiChase>()) chase->underfire();
        invoke("shooton", kShootDelay);
        setflag(shootingflag(), true);
    }
}

// Undoes what the matching entry set. A bank robber keeps his "runshoot" flag and is only sent on
// to another point.
void enemyonfoot::onTriggerExit(engine::Collider& other) {
    if (dead) return;
    engine::SceneObject& o = other.object();
    const bool officer = o.compareTag("police");
    if (officer && bankrobber && !coldhit) {
        shoot = false;
        stopgun();
        if (agent_) agent_->angularSpeed = kRunTurnSpeed;
        runtonextpoint();
    }
    if (officer && !bankrobber && !coldhit) {
        shoot = false;
        setflag(shootingflag(), false);
        stopgun();
    }
    if (o.compareTag("gunman") && !bankrobber && !coldhit) {
        oneswat = false;
        shoot = false;
        setflag(shootingflag(), false);
        stopgun();
    }
    if (officer && molotov) {
        if (agent_) agent_->setStopped(false);
        setflag("throw", false);
    }
}

void enemyonfoot::shooton() {
    // Leaving the trigger or dying out of sight of the timer is covered here in part: if `shoot`
    // was cleared during the delay, no shot starts.
    if (shoot && muzzle_) muzzle_->play();
}

void enemyonfoot::walkchange() { onewalk = false; }

// ---- Melee -----------------------------------------------------------------------------------------------

// A body on the ground swings no bat.
void enemyonfoot::onCollisionEnter(const engine::Collision& collision) {
    if (dead || !coldhit || !collision.object || !collision.object->compareTag("police")) return;
    // This only starts the swing; the damage is dealt in policehit().
    setflag("bathit", true);
    invoke("offhit", kBatSwing);
}

void enemyonfoot::offhit() { setflag("bathit", false); }

void enemyonfoot::policehit() {
    // The test of `dead` matters because a swing begun in life may reach its blow after death. The
    // damage goes to `player`, not to the sensed target.
    if (dead || !player) return;
    if (auto* officer = player->getComponent<policemain>()) officer->damage(kBat);
}

void enemyonfoot::throwmolotov() {
    if (cocktail) cocktail->play();
}

// ---- Damage --------------------------------------------------------------------------------------------

void enemyonfoot::onParticleCollision(engine::SceneObject& emitter) {
    if (dead) return;
    // Weapons sit under their owner, so the root's tag tells whose fire it is, while the emitter's
    // own tag tells the kind of weapon.
    engine::SceneObject* root = emitter.root();
    const bool officer = root && root->compareTag("police");
    const bool grenade = emitter.compareTag("grenade"), sniper = emitter.compareTag("snipe");
    if (officer && !grenade && !sniper) {
        hurt(kBullet, true);
        // Leaving after a death keeps the same collision from reaching a later branch and being
        // paid twice.
        if (killed(Credit::Officer, root)) return;
    }
    // One blast can collide with many particles. `gothit` lets the first count and drops the rest
    // for 0.3 s; plain bullets have no such lock, so each collision costs 0.15.
    if (officer && (grenade || sniper) && !gothit) {
        gothit = true;
        invoke("hitoff", kHitLock);
        hurt(grenade ? kGrenade : kSniper, true);
        if (killed(Credit::Officer, root)) return;
    }
    if (emitter.compareTag("gunman")) {
        hurt(kBullet, false);
        if (killed(Credit::Gunman, &emitter)) return;
    }
    // The jet ski's guns, wherever the jet ski sits in the scene; other "policeski" fire (the
    // helicopter's) hurts as before but is no jet-ski kill.
    auto* chase = emitter.getComponentInParent<JetSkiChase>();
    if (chase || (root && root->compareTag("policeski"))) {
        hurt(kBullet, true);
        // JetSkiChase is reached through a cast to Component, which throws std::bad_cast if its
        // implementer is not one. With only a tagged root, killed() finds no chase to tell but
        // still pays.
        killed(Credit::JetSki, chase ? &dynamic_cast<engine::Component&>(*chase).object() : root);
    }
}

void enemyonfoot::katanakill() {
    // Bullets may have felled it while the blade was on its way: it dies once.
    if (dead) return;
    shakecamera();
    hurt(kKatana, false);
    // The blade has no emitter to trace back to its owner, so `player` is credited.
    killed(Credit::Katana, player);
}

// Takes the damage and shows it but never decides on death; callers follow it with killed().
// Without a health bar only the flash, the shake and the timers happen.
void enemyonfoot::hurt(float amount, bool shake) {
    if (shake) shakecamera();
    if (health) {
        showContainer(health, true);
        health->setFillAmount(health->fillAmount() - amount);
    }
    invoke("offh", kBarShown);
    if (skinned) skinned->setMaterial(white);
    invoke("bulchange", kFlash);
}

void enemyonfoot::shakecamera() {
    if (engine::Camera* camera = engine::Camera::main(engine()))
        if (auto* follow = camera->getComponent<cameramovement>()) follow->hit = true;
}

void enemyonfoot::offh() {
    showContainer(health, false);
}

// Also called straight from killed(), so the body does not lie in the flash material. An empty
// name means none was read, and the material is left alone.
void enemyonfoot::bulchange() {
    if (skinned && !fmat.empty()) skinned->setMaterial(fmat);
}

void enemyonfoot::hitoff() { gothit = false; }

// ---- Death ---------------------------------------------------------------------------------------------

// Dies if the health is gone, paying whoever `by` is for `credit`; true when it died.
bool enemyonfoot::killed(Credit credit, engine::SceneObject* by) {
    // Without a health bar this is always false. `dead` is set below before anyone is told of the
    // death, so code called from here already sees it as dead.
    if (!health || health->fillAmount() > 0.0f) return false;
    // paycredit() compares the rank, so the stored value is fetched first.
    levelLoader.load(Key::rank);
    // Gunmen pick their targets by the "enemyonfoot" tag, so this hides the body from their
    // triggers.
    object().setTag("Untagged");
    if (engine::Animator* a = animator()) a->setTrigger("die");
    dead = true;
    invoke("offground", kLieFor);
    stopgun();
    bulchange();

    switch (credit) {
    case Credit::Officer:
    case Credit::Katana: {
        // The officer whose fire it was (his weapons sit under him), or for the blade the scene's
        // officer: the member's own target may be a gunman or nobody.
        auto* officer = by ? by->getComponent<policemain>() : nullptr;
        if (officer) officer->donegang();
        paycredit(officer, credit == Credit::Katana ? kKatanaPay : kKillPay);
        moneydrop::release(money, by);
        if (plane && policeplane) policeplane->targetkilled();
        if (agent_) agent_->setStopped(true);
        if (guard) guarddown();
        if (wave) countwave();
        break;
    }
    case Credit::Gunman:
        if (auto* shooter = by ? by->getComponentInParent<gunman>() : nullptr) shooter->donegang();
        // A gunman's kill pays the money but gives no rank progress and drops no bills.
        levelLoader.add(Key::money, kKillPay);
        if (agent_) agent_->setStopped(true);
        if (wave) countwave();
        if (guard) guarddown();
        break;
    case Credit::JetSki:
        if (auto* chase = by ? by->getComponentInParent<JetSkiChase>() : nullptr) chase->gangkilled();
        levelLoader.add(Key::money, kKillPay);
        moneydrop::release(money, by);
        break;
    }
    return true;
}

void enemyonfoot::paycredit(policemain* officer, int amount) {
    // At rank 4 a kill adds 0.3; at rank 5 it adds nothing unless the member has `bank`. Money is
    // paid in either case, even when no officer was found.
    if (officer && (levelLoader.rank < kRankProgressBelow || bank)) officer->ranks += kRankPerKill;
    levelLoader.add(Key::money, amount);
}

// Its zone counts it, and it leaves its container so the next wave's count skips it until it is back.
void enemyonfoot::countwave() {
    // The zone sits on the root, so it must be found before detach() takes the member out of that
    // hierarchy.
    engine::SceneObject* root = object().root();
    if (auto* zone = root ? root->getComponent<wavekilled>() : nullptr) zone->updatekill();
    object().detach();
}

void enemyonfoot::guarddown() {
    // A guard without a limousine leaves the traffic alone too.
    if (!limo) return;
    if (limocar_) limocar_->escape();
    if (auto* indicator = limo->getComponent<engine::OffscreenIndicator>()) indicator->setEnabled(true);
    // The scene's officer, whoever felled the guard: his city hub puts the chase's traffic away.
    if (auto* hub = player ? player->getComponent<cityupgrade>() : nullptr) hub->offcars();
}

void enemyonfoot::offground() { deadon = true; }

void enemyonfoot::update() {
    if (deadon) shrink();
}

void enemyonfoot::shrink() {
    // The step follows the frame time: a frame of 0.02 s takes off 0.1. moveTowards() stops on its
    // target, so the exact comparison with zero below does come true.
    const engine::Vec3 scale = engine::moveTowards(object().localScale(), engine::Vec3::zero(),
                                                   kShrinkRate * time().deltaTime());
    object().setLocalScale(scale);
    if (scale != engine::Vec3::zero()) return;
    // A guard leaves the indicator alone, since guarddown() has just switched the limousine's on.
    // The search comes before the reparenting, so a detached wave member does not reach one in its
    // container.
    if (!guard)
        if (auto* indicator = object().getComponentInParent<engine::OffscreenIndicator>()) indicator->setEnabled(false);
    // The parent comes first because the saved scale is local to it. `deadon` must be cleared, or
    // update() would shrink the member again in its next wave; `dead` stays set until onEnable().
    if (wave) {
        object().setParent(fparent);
        object().setLocalScale(fscale);
        object().setPosition(fpos);
        if (engine::Animator* a = animator()) a->setTrigger("undie");
        deadon = false;
        if (health) health->setFillAmount(1.0f);
    }
    object().setActive(false);
}

}  // namespace game
