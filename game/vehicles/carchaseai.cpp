/*
 * Drives a fleeing car along the waypoints, lets it fire back and handles its destruction. Physics
 * steps push and turn it, while update() aims the gun and shrinks the wreck. Damage comes by two
 * separate routes: rams from the police car lead to diesRammed() and expl(), helicopter fire leads
 * to expl1(). Both set dead through burn() and leave the later stages to delayed calls by name.
 * The flags heavy, limo and helicar choose the speed, the weapon, the reward and what comes next.
 */
#include "game/vehicles/carchaseai.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/city/carcheck.hpp"
#include "game/city/cityupgrade.hpp"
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

// start() looks for the police car at once and again after this many seconds, which covers a
// camera target that is set only after this car has started.
constexpr float kGetPoliceAfter = 1.0f;
constexpr float kExplodeAfter = 0.1f;
// Counted from death, like the other delays: a rammed car explodes at 0.1 s, asks for the ad at
// 0.5 s, loses its health bar at 1.5 s and starts to shrink at 5.5 s.
constexpr float kShrinkAfter = 5.5f;
constexpr float kHealthShown = 1.5f;
constexpr float kAdAfter = 0.5f;
constexpr float kHeliGetOutAfter = 1.0f;
// Closer to the waypoint than this, there is no usable direction to steer by.
constexpr float kCoincide = 0.00001f;

// Rammed cars are thrown off the police car; helicopter targets blow apart where they are.
constexpr float kRamBlast = 300.0f, kRamBlastRadius = 500.0f;
constexpr float kHeliBlast = 2000.0f, kHeliBlastRadius = 1000.0f, kHeliBlastLift = 200.0f;

cameramovement* followCamera(const engine::Component& c) {
    engine::Camera* camera = engine::Camera::main(c.engine());
    return camera ? camera->getComponent<cameramovement>() : nullptr;
}

// The police car is whatever the follow camera holds as target1; the result is null without a main
// camera, its cameramovement or that target.
engine::SceneObject* policeCar(const engine::Component& c) {
    cameramovement* camera = followCamera(c);
    return camera ? camera->target1.get() : nullptr;
}

}  // namespace

// The delayed calls find their methods by these operation names, so renaming one means changing
// its invoke() string too. The state names "escape" and "policemain" stand for the members
// escaping and officer.
void carchaseai::describe(engine::TypeBuilder<carchaseai>& t) {
    t.field("heavy", &carchaseai::heavy).field("limo", &carchaseai::limo).field("helicar", &carchaseai::helicar)
        .field("speed", &carchaseai::speed, {.min = 0, .unit = "m/s²"})
        .field("speed1", &carchaseai::speed1, {.min = 0, .unit = "m/s²"})
        .field("black", &carchaseai::black).field("gopoint", &carchaseai::gopoint).field("health", &carchaseai::health)
        .field("explo", &carchaseai::explo).field("hitpo", &carchaseai::hitpo).field("money", &carchaseai::money)
        .field("gun", &carchaseai::gun).field("bullet", &carchaseai::bullet).field("character", &carchaseai::character)
        .field("shooter", &carchaseai::shooter)
        .state("lastpoint", &carchaseai::lastpoint).state("dead", &carchaseai::dead).state("deadon", &carchaseai::deadon)
        .state("gunshoot", &carchaseai::gunshoot).state("escape", &carchaseai::escaping).state("i", &carchaseai::i)
        .state("police", &carchaseai::police).state("policemain", &carchaseai::officer).state("policeheli", &carchaseai::policeheli)
        .op("getpolice", &carchaseai::getpolice).op("expl", &carchaseai::expl).op("expl1", &carchaseai::expl1)
        .op("offg", &carchaseai::offg).op("offh", &carchaseai::offh).op("showad", &carchaseai::showad)
        .op("heligetout", &carchaseai::heligetout).op("dirfind", &carchaseai::dirfind);
}

void carchaseai::start() {
    getpolice();
    invoke("getpolice", kGetPoliceAfter);
    if (engine::SceneObject* who = scene().findWithTag("police")) officer = who->getComponent<game::policemain>();
    levelLoader.load(Key::rank);
}

void carchaseai::getpolice() { police = policeCar(*this); }

// ---- Driving -------------------------------------------------------------------------------------------

void carchaseai::dirfind() { points::driveOn(gopoint, lastpoint, random(), object(), warnedWaypoint_); }

// The order of the tests settles mixed flags: limo wins over helicar, so a heavy limousine takes
// kHeavyLimoAcceleration whatever helicar says. A heavy helicopter target gets 0, which means no
// push in fixedUpdate(), though it still turns towards its waypoint.
float carchaseai::acceleration() const {
    if (limo) return heavy ? kHeavyLimoAcceleration : kLimoAcceleration;
    if (heavy && helicar) return 0.0f;
    if (helicar) return kHeliTargetAcceleration;
    return heavy ? speed1 : speed;
}

void carchaseai::fixedUpdate() {
    if (dead || !gopoint) return;
    // A limousine stands still until escaping is set.
    if (limo && !escaping) return;
    engine::SceneObject& self = object();
    // Arrival is checked before the direction is taken, so the same step already steers for the
    // newly chosen waypoint.
    if (distance(self.position(), gopoint->object().position()) < kArrive) dirfind();
    const Vec3 to = gopoint->object().position() - self.position();
    if (to.length() < kCoincide) return;
    auto* body = getComponent<engine::Rigidbody>();
    if (!body) return;
    if (const float a = acceleration(); a > 0.0f) body->addForce(self.forward() * a, engine::ForceMode::Acceleration);
    // Turned on the ground only: a waypoint a little above or below the car must not tip it over.
    const Vec3 level{to.x, 0.0f, to.z};
    // A waypoint straight above or below leaves nothing once the height is dropped, and the car
    // keeps its heading.
    if (engine::approximately(level, Vec3::zero())) return;
    const engine::Quat wanted = engine::lookRotation(level, self.rotation());
    body->setRotation(engine::slerp(self.rotation(), wanted, kTurnRate * time().fixedDeltaTime()));
}

void carchaseai::update() {
    engine::SceneObject& self = object();
    if (deadon) {
        // moveTowards() stops at the target instead of passing it, so the exact comparison with
        // zero below does come true and the wreck is switched off.
        self.setLocalScale(engine::moveTowards(self.localScale(), Vec3::zero(), kShrinkRate * time().deltaTime()));
        if (limo) show(shooter, false);
        if (self.localScale() == Vec3::zero()) self.setActive(false);
    }
    if (gunshoot && gun && police) {
        // The vector runs from the police car to the gun, so the gun's forward axis turns away
        // from the car and its back faces it.
        const Vec3 away = gun->position() - police->position();
        if (!engine::approximately(away, Vec3::zero()))
            gun->setRotation(engine::slerp(gun->rotation(), engine::lookRotation(away, gun->rotation()),
                                           kGunTurnRate * time().deltaTime()));
    }
}

// ---- The turret and the limousine's shooter --------------------------------------------------------------

void carchaseai::fireGun(bool on) {
    // Set even when there is no gun; update() tests both before it aims.
    gunshoot = on;
    if (!gun) return;
    if (auto* fire = gun->getComponentInChildren<engine::ParticleEffect>(true)) on ? fire->play() : fire->stop();
}

// Only a solid collider of the police car counts, not its trigger volumes. heavy is tested first,
// so a heavy limousine fires its gun and does not show the shooter.
void carchaseai::onTriggerEnter(engine::Collider& other) {
    if (dead || other.isTrigger || !other.object().compareTag("policecar")) return;
    if (heavy) fireGun(true);
    else if (limo) show(shooter, true);
}

// Leaving range changes nothing on a dead car: diesRammed() has already stopped a heavy car's gun,
// and a limousine's shooter is hidden once the shrinking starts.
void carchaseai::onTriggerExit(engine::Collider& other) {
    if (dead || other.isTrigger || !other.object().compareTag("policecar")) return;
    if (heavy) fireGun(false);
    else if (limo) show(shooter, false);
}

// ---- Damage ------------------------------------------------------------------------------------------------

void carchaseai::showBar(bool on) {
    showContainer(health, on);
}

void carchaseai::offh() { showBar(false); }

void carchaseai::showad() { requestInterstitial("chaseCar"); }

// dead is set before the early return, so a car without a burnt material still counts as destroyed
// and only skips the repainting. Freeing the constraints lets the wreck tumble.
void carchaseai::burn() {
    dead = true;
    if (auto* body = getComponent<engine::Rigidbody>()) body->freeAllConstraints();
    if (black.empty()) return;
    // The car's own meshes, not the bills it carries.
    for (engine::MeshRenderer* mesh : object().getComponentsInChildren<engine::MeshRenderer>(true))
        if (!mesh->object().getComponentInParent<moneydrop>()) mesh->setMaterial(black);
}

void carchaseai::onCollisionEnter(const engine::Collision& collision) {
    if (dead || !collision.object || !collision.object->compareTag("policecar")) return;
    rammed(collision);
}

void carchaseai::rammed(const engine::Collision& collision) {
    showBar(true);
    if (health) health->setFillAmount(health->fillAmount() - (heavy ? kHeavyRamDamage : kRamDamage));
    if (hitpo) {
        hitpo->object().setPosition(collision.point);
        hitpo->play();
    }
    if (cameramovement* camera = followCamera(*this)) camera->hit = true;
    // Death is read from the bar itself, so a car without a health image can be rammed but does
    // not die. The bar is hidden later in either case.
    if (health && health->fillAmount() <= 0.0f) diesRammed();
    invoke("offh", kHealthShown);
}

// Runs once per car, because burn() sets dead and onCollisionEnter() then ignores further rams.
// Rank, pay and bills are settled here at once; the blast and the shrinking follow by delayed
// calls.
void carchaseai::diesRammed() {
    burn();
    invoke("expl", kExplodeAfter);
    invoke("offg", kShrinkAfter);
    levelLoader.load(Key::rank);
    // The rank just loaded caps this reward: above the limit for its kind, a destroyed car still
    // pays money but no longer raises the rank.
    if (officer && levelLoader.rank <= (heavy ? kHeavyRankUpTo : kRankUpTo)) officer->ranks += 1.0f;
    levelLoader.add(Key::money, heavy ? kHeavyPay : kPay);
    // A heavy car asks the camera for the police car afresh, while the others use the one found by
    // getpolice().
    moneydrop::release(money, heavy ? policeCar(*this) : police.get());

    cityupgrade* hub = officer ? officer->getComponent<cityupgrade>() : nullptr;
    // What follows depends on the kind. A limousine reports to the hub through onCars(); an
    // ordinary car in a carcheck group brings on heavy cars when the saved heavycars is 1, and
    // otherwise the group's next car and a money drop where it died. An ordinary car outside such
    // a group brings on nothing.
    if (!heavy) {
        if (limo) {
            if (hub) hub->onCars();
        } else if (carcheck* group = object().getComponentInParent<carcheck>()) {
            levelLoader.load(Key::heavycars);
            if (levelLoader.heavycars == 1) {
                if (hub) hub->activeheavy();
            } else {
                group->activatecar();
                if (officer) {
                    officer->moneydroppos = object().position();
                    officer->moneydrop();
                }
            }
        }
    } else {
        // i counts per car and each car dies once, so a heavy car always brings on the next traffic.
        if (i < kHeavyFollowUps) {
            if (hub) hub->activeheavy();
            ++i;
        } else if (hub) {
            hub->activenormal();
        }
        // Needed here because onTriggerExit() ignores a dead car, so the gun would go on firing
        // from the wreck.
        fireGun(false);
    }
    invoke("showad", kAdAfter);
}

// Null until a helicopter has hit this car, since shotByHelicopter() is what fills policeheli.
ChaseHelicopter* carchaseai::helicopter() const {
    return policeheli ? policeheli->getComponent<ChaseHelicopter>() : nullptr;
}

void carchaseai::onParticleCollision(engine::SceneObject& emitter) {
    if (dead || !helicar || !emitter.compareTag("policeski")) return;
    shotByHelicopter(emitter);
}

void carchaseai::shotByHelicopter(engine::SceneObject& emitter) {
    // The jet ski's guns carry the same tag: a hit from anything but a helicopter is no helicopter fire.
    auto* heli = emitter.getComponentInParent<ChaseHelicopter>();
    if (!heli) return;
    // The interface gives no access to the scene object, hence the cast to Component. A reference
    // cast throws std::bad_cast on failure, so whatever implements ChaseHelicopter must be a
    // Component as well.
    policeheli = &dynamic_cast<engine::Component&>(*heli).object();
    showBar(true);
    if (health) health->setFillAmount(health->fillAmount() - kHeliDamage);
    if (hitpo) hitpo->play();
    // Stops update() from turning the gun towards the police car.
    gunshoot = false;
    if (cameramovement* camera = followCamera(*this)) camera->hit = true;
    // This death pays kHeliPay but adds no rank and releases no bills. It goes through expl1(),
    // which decides whether the helicopter mission continues.
    if (health && health->fillAmount() <= 0.0f) {
        burn();
        invoke("expl1", kExplodeAfter);
        invoke("offg", kShrinkAfter);
        levelLoader.load(Key::rank);
        levelLoader.add(Key::money, kHeliPay);
        show(character, false);
        invoke("showad", kAdAfter);
    }
    invoke("offh", kHealthShown);
}

// ---- Explosions ------------------------------------------------------------------------------------------

void carchaseai::expl() {
    if (auto* body = getComponent<engine::Rigidbody>()) {
        // Without drag nothing slows the wreck's flight. If the camera has no police car there is
        // no blast centre, and only the effect plays.
        body->drag = 0.0f;
        body->freeAllConstraints();
        if (engine::SceneObject* from = policeCar(*this)) body->addExplosionForce(kRamBlast, from->position(), kRamBlastRadius);
    }
    if (explo) explo->play();
}

void carchaseai::expl1() {
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->drag = 0.0f;
        body->angularDrag = 0.0f;
        body->freeAllConstraints();
        body->addExplosionForce(kHeliBlast, object().position(), kHeliBlastRadius, kHeliBlastLift);
    }
    if (explo) explo->play();
    ChaseHelicopter* heli = helicopter();
    seacheck* group = object().getComponentInParent<seacheck>();
    // The helicopter keeps the count, since each target is a separate car. The first one down
    // finds 0, records the follow-up and brings on another; the next finds the count raised and
    // falls through to the end of the mission. A car outside a seacheck group ends it straight
    // away.
    if (group && heli && heli->targetsbrought() == 0) {
        heli->broughttarget();
        if (group->activatecar()) return;
        // The group has no target left to bring on: without this the officer would stay in the air.
    }
    // The last target is down: the mission ends.
    invoke("heligetout", kHeliGetOutAfter);
    levelLoader.load(Key::helidanger);
    // Only a saved value of 1 moves on to 2; any other value is left as it is, so finishing again
    // changes nothing.
    if (levelLoader.helidanger == 1) {
        levelLoader.helidanger = 2;
        levelLoader.save(Key::helidanger);
    }
}

void carchaseai::heligetout() {
    // Looked up again because this runs a second after expl1(); with no helicopter on record
    // nothing happens.
    if (ChaseHelicopter* heli = helicopter()) heli->getout();
}

}  // namespace game
