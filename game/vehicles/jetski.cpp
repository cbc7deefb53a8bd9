/*
 * Runs a jet-ski ride from boarding to return. The pad seats the officer through getonjetski()
 * and, going by gamenum and boatnum, starts a chase or opens a set of gang groups. Rams and gun
 * particles both reach hitBy() on a fleeing jet ski, which remembers who hit it; expl() later uses
 * that to count in policejetski.i, bring on the next target or show the way back. A gang hunt
 * comes to the same way back through gangkilled(). setDownHere_ keeps the officer's arrival back
 * on the pad from boarding him again.
 */
#include "game/vehicles/jetski.hpp"

#include <string>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"
#include "game/progress/arrowtut.hpp"
#include "game/services/reportevent.hpp"
#include "game/vehicles/OfficerSeat.hpp"

namespace game {

void policejetski::describe(engine::TypeBuilder<policejetski>& t) {
    describeCraft(t);
    t.field("bulletshoot", &policejetski::bulletshoot).state("onski", &policejetski::onski)
        .state("gang", &policejetski::gang).op("getonjetski", &policejetski::getonjetski);
}

void jetski::describe(engine::TypeBuilder<jetski>& t) {
    describeFleeing(t);
    t.field("bullet", &jetski::bullet).state("policejetski", &jetski::policejetski)
        .op("Loadarrow", &jetski::Loadarrow).op("Savearrow", &jetski::Savearrow)
        .op("Loadrank", &jetski::Loadrank).op("Saverank", &jetski::Saverank);
}

void jetskion::describe(engine::TypeBuilder<jetskion>& t) {
    describePad(t);
    t.field("policejetski", &jetskion::policejetski).field("policeheli", &jetskion::policeheli)
        .field("heli", &jetskion::heli).field("boats", &jetskion::boats)
        .field("gamenum", &jetskion::gamenum, {.min = 0, .max = 1}).state("boatnum", &jetskion::boatnum)
        .op("Fade", &jetskion::startFade);
}

namespace {

using engine::Vec3;

// Delay before showad() after a death by gunfire; a death by ramming schedules none.
constexpr float kAdAfter = 0.5f;

}  // namespace

// ---- The police jet ski ----------------------------------------------------------------------------------

void policejetski::getonjetski() {
    // Without a seated officer the ride does not start: sirens, onski and the count in i stay as
    // they were.
    if (!seatOfficer()) return;
    playSirens(true);
    show(object().child(0), true);
    onski = true;
    // jetski::expl() counts the targets brought on here, so a count left from the last ride would
    // end this one early.
    i = 0;
    if (reportevent::Instance) reportevent::Instance->reportStartJetSki();
    show(getoutp, false);
}

void policejetski::getout() {
    // The craft is moved and its arrow hidden even when unseatOfficer() then fails; onski and the
    // report change only after he is really off.
    moveBy({0.0f, 0.0f, -kBack});
    show(arrowp, false);
    arrowgo = false;
    if (!unseatOfficer(policestartpos + Vec3{0.0f, 0.0f, kAhead})) return;
    show(object().child(0), false);
    onski = false;
    requestInterstitial("jetSki");
    if (reportevent::Instance) reportevent::Instance->reportfinishJetSki();
}

void policejetski::guns(bool on) {
    for (engine::ParticleEffect* gun : bulletshoot)
        if (gun) on ? gun->play() : gun->stop();
}

// The count stops at kGangToWin: the fourth kill takes gang from 3 to 4 and opens the way back,
// and a fifth leaves it at 4 and merely repeats the last two calls. board() sets it back to 0 for
// the second set of gangs.
void policejetski::gangkilled() {
    if (gang < kGangToWin) ++gang;
    if (gang < kGangToWin) return;
    showwayback();
    guns(false);
}

void policejetski::onTriggerEnter(engine::Collider& other) {
    // Trigger colliders are skipped, so a fleeing jet ski's own firing zone does not set off the
    // guns; its solid body must come within range.
    if (!other.isTrigger && other.object().getComponentInParent<jetski>()) guns(true);
}

void policejetski::onTriggerExit(engine::Collider& other) {
    if (!other.isTrigger && other.object().getComponentInParent<jetski>()) guns(false);
}

// ---- A fleeing jet ski -----------------------------------------------------------------------------------

void jetski::fireBack(engine::Collider& other, bool on) {
    if (dead || other.isTrigger || !other.object().compareTag("policeski")) return;
    auto* ski = other.object().getComponentInParent<game::policejetski>();
    // A police jet ski nobody rides draws no fire.
    if (!ski || !ski->onski) return;
    gunshoot = on;
    if (bullet) on ? bullet->play() : bullet->stop();
}

void jetski::onTriggerEnter(engine::Collider& other) { fireBack(other, true); }
void jetski::onTriggerExit(engine::Collider& other) { fireBack(other, false); }

void jetski::onCollisionEnter(const engine::Collision& collision) {
    if (dead || !collision.object || !collision.object->compareTag("policeski")) return;
    auto* ram = collision.object->getComponentInParent<game::policejetski>();
    if (!ram) return;
    // The sparks are moved to the contact point before hitBy() handles the hit.
    if (hitpo) hitpo->object().setPosition(collision.point);
    hitBy(*ram, kRamDamage, false);
}

void jetski::onParticleCollision(engine::SceneObject& emitter) {
    if (dead || !emitter.compareTag("policeski")) return;
    // The helicopter's guns carry the tag too: only the jet ski's own guns count here.
    engine::SceneObject* up = emitter.parent();
    auto* ski = up ? up->getComponentInParent<game::policejetski>() : nullptr;
    if (!ski) return;
    hitBy(*ski, kGunDamage, true);
}

// Common end of rams and gunfire. Either kind of hit interrupts the return fire, even one the jet
// ski survives; the steps after hit() are for the blow that finishes it.
void jetski::hitBy(game::policejetski& by, float damage, bool gunfire) {
    // Stored before the damage is counted, because expl() finds the ride to continue or end
    // through hunter().
    policejetski = &by.object();
    if (bullet) bullet->stop();
    gunshoot = false;
    if (!hit(damage)) return;
    if (!black.empty())
        if (auto* skin = object().getComponentInChildren<engine::SkinnedMeshRenderer>(true)) skin->setMaterial(black);
    if (auto* chaser = police ? police->getComponent<game::policejetski>() : nullptr) chaser->guns(false);
    if (gunfire) invoke("showad", kAdAfter);
}

// Null until something has hit this jet ski; expl() then stops after blowup() and touches no ride.
game::policejetski* jetski::hunter() const {
    return policejetski ? policejetski->getComponent<game::policejetski>() : nullptr;
}

void jetski::expl() {
    blowup();
    game::policejetski* ski = hunter();
    // Order matters in this test: bringnext() acts as well as answers, so it is called last, when
    // the count and the group allow it. With kBringsOn at 1, the first death finds i at 0 and
    // makes it 1, the second makes it 2, and the third skips to the way back.
    if (!ski) return;
    // The first two of a ride each bring on the next; a group with none left ends the ride early.
    if (ski->i <= kBringsOn && object().getComponentInParent<seacheck>() && bringnext()) {
        ++ski->i;
        return;
    }
    ski->showwayback();
    // The stored arrowtut value is read first, so the guide is pointed at its target once and not
    // after every later ride. Saving comes before the camera lookup, so a missing camera or guide
    // still uses up that one time.
    Loadarrow();
    if (levelLoader.arrowtut > 0) return;
    levelLoader.arrowtut = 1;
    Savearrow();
    engine::Camera* camera = engine::Camera::main(engine());
    auto* follow = camera ? camera->getComponent<cameramovement>() : nullptr;
    if (follow && follow->target)
        if (auto* guide = follow->target->getComponent<arrowtut>()) guide->checktarget();
}

void jetski::showad() { requestInterstitial("jetSki"); }

// ---- The pad and its return zone -------------------------------------------------------------------------

void jetskion::onTriggerEnter(engine::Collider& other) {
    if (parentpad()) {
        // The return zone: the police jet ski brings the officer back ashore.
        if (other.isTrigger || !other.object().compareTag("policeski")) return;
        if (auto* craft = other.object().getComponentInParent<game::policejetski>()) returned(*craft, "jetSki");
        return;
    }
    if (!isOfficer(other)) return;
    // A ride started here ends with the officer set down where he boarded, on this pad; a flight or a
    // ride that returns through another pad's zone leaves this pad unrested. That arrival is no new
    // step onto the pad: he would be off again at once, for ever.
    auto* cop = other.object().getComponent<policemain>();
    // Already riding means another craft carried him over this pad; setDownHere_ is left alone.
    if (cop && riding(*cop)) return;
    if (heli) {
        // A helicopter pad boards whatever its own rest says, but never into a helicopter the city
        // does not show yet.
        if (std::exchange(setDownHere_, false)) return;
        // ChaseHelicopter is reached here as an interface, so the cast to Component is what gives
        // access to its scene object; an unset reference or a failed cast means no boarding.
        auto* helicopter = policeheli ? dynamic_cast<engine::Component*>(policeheli.get()) : nullptr;
        if (!helicopter || !helicopter->object().activeInHierarchy()) return;
        setDownHere_ = true;
        policeheli->getonheli();
        requestInterstitial("jetSki");
        return;
    }
    // The rest is tested before setDownHere_ is used up: an officer set down during the countdown
    // sees the timer, and the flag stays set until he walks off.
    if (wait) {
        show(timerc, true);
        return;
    }
    if (std::exchange(setDownHere_, false)) return;
    setDownHere_ = true;
    board(other.object());
}

void jetskion::onTriggerExit(engine::Collider& other) {
    // Walking off the pad on foot (not a ride taking him away) makes the next step onto it a boarding.
    if (isOfficer(other)) {
        auto* cop = other.object().getComponent<policemain>();
        if (!cop || !riding(*cop)) setDownHere_ = false;
    }
    CraftPad::onTriggerExit(other);
}

bool jetskion::riding(const policemain& cop) { return cop.helifly() || cop.jetskidrive(); }

// Seats the officer, then picks what the ride is for. As a hunt pad its first boarding shows
// groups 0 to 3 and its second swaps them for 4 to 7; the third is a chase.
void jetskion::board(engine::SceneObject& officer) {
    if (!policejetski) return;
    policejetski->getonjetski();
    if (auto* cop = officer.getComponent<policemain>()) cop->enemyexit();
    police = &officer;
    if (gamenum == 0) {
        // Above kRunsOut the group has nothing left to release, so child 0 is shown in place of
        // another activatecar().
        if (seacheck && seacheck->i > kRunsOut) show(object().child(0), true);
        else if (seacheck) seacheck->activatecar();
    } else if (boatnum == 0) {
        showGangs(0, true);
        ++boatnum;
    } else if (boatnum == 1) {
        policejetski->gang = 0;
        showGangs(0, false);
        showGangs(kGangSet, true);
        // Changes the pad's kind for the next boarding; the present ride is still the second hunt.
        gamenum = 0;
        ++boatnum;
    } else {
        show(object().child(0), true);
    }
    requestInterstitial(nullptr);
}

// Entries past the end are skipped, with one warning per pad. With six groups and from at 4, it
// shows 4 and 5, warns at 6 and passes 7 silently.
void jetskion::showGangs(std::size_t from, bool on) {
    for (std::size_t k = from; k < from + kGangSet; ++k) {
        if (k < boats.size()) {
            show(boats[k], on);
        } else if (!warnedBoats_) {
            warnedBoats_ = true;
            engine::log::warning(object().path() + ": jetskion.boats has " + std::to_string(boats.size()) +
                                 " gang groups of the hunt's 8; the missing ones are skipped");
        }
    }
}

}  // namespace game
