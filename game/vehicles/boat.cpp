/*
 * Carries a boat chase from boarding to the return ashore. The pad's trigger seats the officer
 * through getonboat() and has the seacheck group release a boat; rams then wear that boat down in
 * onCollisionEnter() until it dies. The delayed expl() either brings on another boat or has the
 * police boat show the way back. The return zone, which is a second boaton below the pad, then
 * ends the ride. The police boat holds the count i, which decides between another boat and the way
 * back.
 */
#include "game/vehicles/boat.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/city/carcheck.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/Show.hpp"
#include "game/player/moneydrop.hpp"
#include "game/player/policemain.hpp"
#include "game/services/reportevent.hpp"
#include "game/vehicles/OfficerSeat.hpp"

namespace game {

void policeboat::describe(engine::TypeBuilder<policeboat>& t) {
    describeCraft(t);
    t.op("getonboat", &policeboat::getonboat);
}

void boat::describe(engine::TypeBuilder<boat>& t) {
    describeFleeing(t);
    t.field("gun", &boat::gun).state("policeboat", &boat::policeboat);
}

// Fade() only returns a routine, so the "Fade" operation is bound to startFade(), which hands it
// to startRoutine().
void boaton::describe(engine::TypeBuilder<boaton>& t) {
    describePad(t);
    t.field("policeboat", &boaton::policeboat).op("Fade", &boaton::startFade);
}

namespace {

using engine::Vec3;

constexpr float kAdAfter = 0.5f;

}  // namespace

// ---- The police boat -------------------------------------------------------------------------------------

void policeboat::getonboat() {
    // With no officer in the scene nobody is seated, so neither the sirens nor the start report
    // follow.
    if (!seatOfficer()) return;
    playSirens(true);
    if (reportevent::Instance) reportevent::Instance->reportStartBoat();
}

// The boat is moved and the arrow put away even when there is no officer to set down. He returns
// to the spot that seatOfficer() stored, less 2 in z: boarding at z = 50 puts him down at z = 48.
void policeboat::getout() {
    moveBy({0.0f, 0.0f, kForward});
    show(arrowp, false);
    arrowgo = false;
    if (!unseatOfficer(policestartpos - Vec3{0.0f, 0.0f, kBack})) return;
    requestInterstitial("boatRide");
    if (reportevent::Instance) reportevent::Instance->reportfinishBoat();
}

// ---- A fleeing boat --------------------------------------------------------------------------------------

void boat::update() {
    // Called ahead of the early return, so the base class's work goes on for a boat that is not
    // firing or has no gun.
    FleeingCraft::update();
    if (!gunshoot || !gun || !police) return;
    // The gun's back faces the police boat: its fire leaves from the back.
    const Vec3 away = gun->position() - police->position();
    if (!engine::approximately(away, Vec3::zero()))
        gun->setRotation(engine::slerp(gun->rotation(), engine::lookRotation(away, gun->rotation()),
                                       kGunTurnRate * time().deltaTime()));
}

// gunshoot changes even without a gun or an effect; update() does its own check for the gun before
// aiming.
void boat::fireGun(engine::Collider& other, bool on) {
    if (!other.object().compareTag("policecar") || !other.object().getComponentInParent<game::policeboat>()) return;
    gunshoot = on;
    if (auto* fire = gun ? gun->getComponentInChildren<engine::ParticleEffect>(true) : nullptr) on ? fire->play() : fire->stop();
}

void boat::onTriggerEnter(engine::Collider& other) { fireGun(other, true); }
void boat::onTriggerExit(engine::Collider& other) { fireGun(other, false); }

void boat::onCollisionEnter(const engine::Collision& collision) {
    if (dead || !collision.object || !collision.object->compareTag("policecar")) return;
    // The police car and the plane carry the tag too: only the police boat rams.
    auto* ram = collision.object->getComponentInParent<game::policeboat>();
    if (!ram) return;
    // Stored before the damage is taken, because expl() runs later, without the collision, and
    // finds the police boat through rammer().
    policeboat = &ram->object();
    if (hitpo) hitpo->object().setPosition(collision.point);
    // Six rams leave 1 - 6 × 0.15 = 0.10 of full health, so the seventh kills. Everything below
    // runs for that ram alone, since dead turns later contacts away at the top.
    if (!hit(kRamDamage)) return;
    // Meshes under a moneydrop keep their own material, so the bills do not burn with the hull.
    if (!black.empty())
        for (engine::MeshRenderer* mesh : object().getComponentsInChildren<engine::MeshRenderer>(true))
            if (!mesh->object().getComponentInParent<moneydrop>()) mesh->setMaterial(black);
    if (auto* a = object().getComponentInChildren<engine::Animator>(true)) a->setTrigger("die");
    if (carcheck* group = object().getComponentInParent<carcheck>()) {
        group->activatecar();
        if (officer) {
            officer->moneydroppos = object().position();
            officer->moneydrop();
        }
    }
    invoke("showad", kAdAfter);
}

game::policeboat* boat::rammer() const {
    return policeboat ? policeboat->getComponent<game::policeboat>() : nullptr;
}

// The blast comes first, so it plays even when no ramming police boat is on record.
void boat::expl() {
    blowup();
    game::policeboat* ram = rammer();
    if (!ram) return;
    // The first chase after the city loads brings on one more boat; a group with none left ends it.
    if (ram->i == 0 && object().getComponentInParent<seacheck>() && bringnext()) {
        // The count sits on the police boat, which outlasts the wreck: the first kill raises i
        // from 0 to 1 and returns, and the next one finds 1, skips bringnext() and shows the way
        // back.
        ++ram->i;
        return;
    }
    ram->showwayback();
}

void boat::showad() { requestInterstitial("boatRide"); }

// ---- The pad and its return zone -------------------------------------------------------------------------

void boaton::onTriggerEnter(engine::Collider& other) {
    // Pad and return zone are the same class; having a parent pad is what makes this one the zone.
    if (parentpad()) {
        // The return zone: the police boat's body brings the officer back ashore.
        if (other.isTrigger || !other.object().compareTag("policecar")) return;
        if (auto* craft = other.object().getComponentInParent<game::policeboat>()) returned(*craft, "boatRide");
        return;
    }
    if (!isOfficer(other)) return;
    if (wait) {
        show(timerc, true);
        return;
    }
    if (!policeboat) return;
    policeboat->getonboat();
    if (auto* cop = other.object().getComponent<policemain>()) cop->enemyexit();
    police = &other.object();
    // With the group's i at 3 a boat is still asked for; at 4 the pad's first child is shown at
    // once, so the officer has a way back though no boat comes.
    if (seacheck && seacheck->i > kRunsOut) show(object().child(0), true);
    else if (seacheck) seacheck->activatecar();
    requestInterstitial("boatRide");
}

}  // namespace game
