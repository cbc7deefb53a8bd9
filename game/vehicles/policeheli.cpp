/*
 * Runs both kinds of helicopter flight over one shared pair of steps, takeoff and land. In a
 * chase, getonheli sets out a target car, the trigger callbacks switch the guns as tagged cars
 * enter and leave, and getout ends the flight. In a SWAT flight, getonheli1 turns on the drop
 * zones' marks and onTriggerStay lowers officer number swatnum; that officer calls landed, which
 * counts him and lets the next one go, until swatcheck schedules getout1. The fields inair,
 * swatnum and colobj carry a drop from one callback to the next, and usedZones_ remembers which
 * zones getout1 must tag again.
 */
#include "game/vehicles/policeheli.hpp"

#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/Spinner.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/Show.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/policemain.hpp"
#include "game/services/reportevent.hpp"
#include "game/vehicles/OfficerSeat.hpp"
#include "game/vehicles/carchaseai.hpp"
#include "game/vehicles/swatdispatch.hpp"

namespace game {

namespace {

// The search for zones and the trigger tests both go by this tag, so swapping it for kUsedZone
// takes a zone out of the current flight.
constexpr const char* kDropZone = "heliswat";
constexpr const char* kUsedZone = "Untagged";

void dim(engine::Light* light, float intensity) {
    if (light) light->intensity = intensity;
}

void showIndicator(engine::SceneObject& zone, bool on) {
    if (auto* indicator = zone.getComponent<engine::OffscreenIndicator>()) indicator->setEnabled(on);
}

}  // namespace

// The ops getout and getout1 are also passed to invoke by name, so renaming either means changing
// those strings too.
void policeheli::describe(engine::TypeBuilder<policeheli>& t) {
    t.field("dispatch", &policeheli::dispatch).field("police", &policeheli::police)
        .field("bulletshoot", &policeheli::bulletshoot).field("rotates", &policeheli::rotates)
        .field("light", &policeheli::light).field("carheli", &policeheli::carheli).field("swats", &policeheli::swats)
        .field("gangonstreets", &policeheli::gangonstreets)
        .state("policestartpos", &policeheli::policestartpos).state("helistartp", &policeheli::helistartp)
        .state("onheli", &policeheli::onheli).state("i", &policeheli::i).state("inair", &policeheli::inair)
        .state("swatnum", &policeheli::swatnum).state("colobj", &policeheli::colobj)
        .op("getonheli", &policeheli::getonheli).op("getout", &policeheli::getout)
        .op("getonheli1", &policeheli::getonheli1).op("getout1", &policeheli::getout1)
        .op("swatcheck", &policeheli::swatcheck).op("Loadrank", &policeheli::Loadrank);
}

void policeheli::start() { helistartp = object().position(); }

// Each of the four boarding and leaving calls gives up on a null result before it changes
// anything.
policemain* policeheli::officer() const { return officerFor(police, object()); }

// ---- Boarding and leaving -------------------------------------------------------------------------------

void policeheli::takeoff(policemain& cop, bool swat) {
    engine::SceneObject& self = object();
    engine::Vec3 at = self.position();
    at.y = kFlightHeight;
    self.setPosition(at);
    // Saved while he still stands at the boarding place, because land puts him back on exactly
    // this point.
    policestartpos = cop.object().position();
    VehicleMode::board(cop, swat ? Vehicle::Heli1 : Vehicle::Heli);  // helifly(1), nowalk, flyheli(1)
    cop.enemy = nullptr;
    showOfficerFigure(cop, false);
    setOfficerPhysical(cop, false);
    if (auto* body = getComponent<engine::Rigidbody>()) {
        // Steering must not tilt or sink the helicopter: with the Y position and the X and Z
        // rotations frozen, it keeps the height set above and can turn only about the vertical
        // axis.
        body->isKinematic = false;
        body->constraints = engine::Rigidbody::kFreezePositionY | engine::Rigidbody::kFreezeRotationX |
                            engine::Rigidbody::kFreezeRotationZ;
    }
    for (engine::SceneObject* rotor : rotates)
        if (rotor)
            if (auto* spinner = rotor->getComponent<engine::Spinner>()) spinner->setEnabled(true);
    showChild(&self, 1, true);
    onheli = true;
}

void policeheli::land(policemain& cop) {
    // Both kinds of flight end here, but only getonheli dims the light to 0.3; after a SWAT flight
    // this simply sets 0.9.
    dim(light, kDaylight);
    engine::SceneObject& self = object();
    // The velocity is cleared while the body is still dynamic, so that no leftover speed carries
    // it off the parking place; it turns kinematic further down.
    if (auto* body = getComponent<engine::Rigidbody>()) body->setVelocity(engine::Vec3::zero());
    self.setPosition(helistartp);
    cop.object().setPosition(policestartpos);
    VehicleMode::leave(cop);  // helifly, helifly1, nowalk and the camera's modes
    auto* hub = cop.getComponent<cityupgrade>();
    if (hub) showChild(hub->helibut, 1, true);
    showOfficerFigure(cop, true);
    setOfficerPhysical(cop, true);
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
    for (engine::SceneObject* rotor : rotates)
        if (rotor)
            if (auto* spinner = rotor->getComponent<engine::Spinner>()) spinner->setEnabled(false);
    showChild(&self, 1, false);
}

void policeheli::getonheli() {
    policemain* cop = officer();
    if (!cop) return;
    // The result is kept because it decides, once the officer has boarded, whether the flight is
    // cut short. An unset carheli counts as having no target.
    const bool target = carheli && carheli->activatecar();
    dim(light, kDimmed);
    takeoff(*cop, /*swat=*/false);
    requestInterstitial("heliFly");
    if (auto* report = cop->getComponent<reportevent>()) report->reportStartHeli();
    if (!target) {
        // Every target of the group has been used: the chase ends as a won one does, so that the
        // officer is not left in the air with nothing to shoot.
        invoke("getout", kEmptyGetOut);
        // Loaded first so that the test sees the stored value. Only the step from 1 to 2 is
        // written; any other value stays as it is.
        levelLoader.load(Key::helidanger);
        if (levelLoader.helidanger == 1) {
            levelLoader.helidanger = 2;
            levelLoader.save(Key::helidanger);
        }
    }
}

void policeheli::getout() {
    policemain* cop = officer();
    if (!cop) return;
    // The flight can end with a car still inside the trigger, so the guns are stopped here and not
    // left to onTriggerExit.
    guns(false);
    land(*cop);
    if (auto* hub = cop->getComponent<cityupgrade>()) hub->heligoff();
    requestInterstitial("heliFly");
    if (auto* report = cop->getComponent<reportevent>()) {
        report->reportfinish7();
        report->reportfinishHeli();
    }
}

void policeheli::getonheli1() {
    policemain* cop = officer();
    if (!cop) return;
    takeoff(*cop, /*swat=*/true);
    // The drop zones' edge marks guide this flight only: in the street they would point at nothing.
    for (engine::SceneObject* zone : scene().findAllWithTag(kDropZone)) showIndicator(*zone, true);
    // Unlike in getonheli the result is ignored: this flight goes on even if false comes back,
    // since its end depends on landings.
    if (gangonstreets) gangonstreets->activatecar();
    requestInterstitial("heliFly");
    if (auto* report = cop->getComponent<reportevent>()) report->reportStartHeli();
}

void policeheli::getout1() {
    policemain* cop = officer();
    if (!cop) return;
    land(*cop);
    if (auto* hub = cop->getComponent<cityupgrade>()) hub->heli1goff();
    swatnum = 0;
    // An officer still on his way when the flight ends must not keep the next flight from dropping.
    inair = false;
    colobj = nullptr;
    for (swatdispatch* swat : swats)
        if (swat) swat->getback();
    // The zones served in this flight take officers again on the next one; within a flight each
    // takes one.
    for (engine::SceneObject* zone : usedZones_)
        if (zone) zone->setTag(kDropZone);
    usedZones_.clear();
    // Runs after the retagging, so the search by tag covers the zones served in this flight as
    // well as the untouched ones.
    for (engine::SceneObject* zone : scene().findAllWithTag(kDropZone)) showIndicator(*zone, false);
    if (gangonstreets)
        for (std::size_t k = 0; k < 3; ++k) showChild(&gangonstreets->object(), k, false);
    requestInterstitial("heliFly");
    if (auto* report = cop->getComponent<reportevent>()) report->reportfinishHeli();
}

void policeheli::swatcheck() {
    // Equality makes this fire once per flight: landed takes the count through 1, 2 and 3 to 4,
    // and a further landing would give 5, which schedules nothing.
    if (swatnum == kDrops) invoke("getout1", kSwatGetOut);
}

// ---- The chase helicopter's guns ----------------------------------------------------------------------

void policeheli::guns(bool on) {
    for (engine::ParticleEffect* gun : bulletshoot)
        if (gun) on ? gun->play() : gun->stop();
}

void policeheli::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    if (dispatch || !o.compareTag("helicar")) return;
    auto* target = o.getComponent<carchaseai>();
    // A dead car does not start the guns, but onTriggerExit makes no such test, so a car killed
    // inside the trigger still stops them when it leaves.
    if (!target || target->dead) return;
    guns(true);
    show(target->character, true);
    if (target->bullet) target->bullet->play();
}

void policeheli::onTriggerExit(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    if (o.compareTag("helicar") && !dispatch) {
        guns(false);
        if (auto* target = o.getComponent<carchaseai>()) {
            show(target->character, false);
            if (target->bullet) target->bullet->stop();
        }
        return;
    }
    // Leaving the zone before the officer is down pulls him back up; the zone stays free.
    if (!dispatch || !inair || !o.compareTag(kDropZone) || &o != colobj.get()) return;
    // Cleared at once, not when he reaches the cabin, so another zone can call the same officer
    // down while he is still climbing; swatnum has not moved on.
    inair = false;
    if (swatnum >= 0 && swatnum < static_cast<int>(swats.size()))
        if (swatdispatch* swat = swats[static_cast<std::size_t>(swatnum)]) swat->pullup();
}

// ---- SWAT drops ---------------------------------------------------------------------------------------

void policeheli::onTriggerStay(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    if (!dispatch || inair || !o.compareTag(kDropZone)) return;
    // After the last officer the helicopter may still pass a zone before the flight ends: nobody goes.
    if (swatnum < 0 || swatnum >= static_cast<int>(swats.size())) return;
    swatdispatch* swat = swats[static_cast<std::size_t>(swatnum)];
    if (!swat) return;
    colobj = &o;
    // This callback repeats while the helicopter stays over the zone; the flag lets only the first
    // call through until the officer lands or the zone is left.
    inair = true;
    swat->object().setActive(true);
    swat->lower();
    showIndicator(o, false);
}

void policeheli::landed() {
    // Called by the officer from his arrive. After the first landing swatnum goes from 0 to 1, so
    // the next drop uses swats[1].
    ++swatnum;
    swatcheck();
    inair = false;
    if (colobj) {
        // Without the new tag, onTriggerStay would lower the next officer onto this same zone
        // while the helicopter still hovers over it, as inair is now false.
        colobj->setTag(kUsedZone);
        usedZones_.push_back(colobj);
    }
}

}  // namespace game
