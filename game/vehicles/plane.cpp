/*
 * Flies the officer out to an island and back. A pad's board() seats him through getonplane(),
 * which counts the leg in goin; update() aims the arrow for that leg and shows the landing zone
 * once enough gang members are killed. The zone's land() tells the plane where to park and where
 * to set him down, calls getout() and starts the pad's rest. Nested pads and zones share the rest
 * and the trip count held by the outermost planeon, found by root().
 */
#include "game/vehicles/plane.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Text.hpp"
#include "game/common/Show.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/policemain.hpp"
#include "game/services/reportevent.hpp"
#include "game/vehicles/OfficerSeat.hpp"

namespace game {

namespace {

using engine::Vec3;

}  // namespace

// ---- The plane -------------------------------------------------------------------------------------------

void policeplane::describe(engine::TypeBuilder<policeplane>& t) {
    t.field("police", &policeplane::police).field("siren", &policeplane::siren).field("gotop", &policeplane::gotop)
        .field("getoutp", &policeplane::getoutp).field("arrowp", &policeplane::arrowp)
        .field("numtokill", &policeplane::numtokill, {.min = 0, .unit = "gang members"})
        .field("getoutzone", &policeplane::getoutzone)
        .state("policestartpos", &policeplane::policestartpos).state("fpos", &policeplane::fpos)
        .state("arrowgo", &policeplane::arrowgo).state("goin", &policeplane::goin).state("killed", &policeplane::killed)
        .state("one", &policeplane::one)
        .op("getonplane", &policeplane::getonplane).op("getout", &policeplane::getout).op("Loadrank", &policeplane::Loadrank);
}

void policeplane::start() { fpos = object().position(); }

void policeplane::playLights(bool on) {
    for (engine::ParticleEffect* e : siren)
        if (e) on ? e->play() : e->stop();
}

void policeplane::getonplane() {
    policemain* cop = officerFor(police, object());
    if (!cop) return;
    show(object().child(0), true);
    // Read before takeSeat(), while he still stands where he boarded; land() replaces it with the
    // landing zone's own spot.
    policestartpos = cop->object().position();
    takeSeat(*cop, Vehicle::Plane);
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->isKinematic = false;
        // Physics may turn the plane about the vertical but not pitch or roll it.
        body->constraints = engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ;
    }
    playLights(true);
    arrowgo = true;
    // Leg 1 points the arrow at gotop, leg 2 at getoutp; getout() after leg 2 starts over from 0.
    ++goin;
    show(arrowp, true);
    requestInterstitial(nullptr);
    if (reportevent::Instance) reportevent::Instance->reportStartPlane();
}

// Parks the plane at fpos and sets the officer down at policestartpos less kBack along z, so a
// caller that wants other places must set both first. The plane is parked even when no officer is
// found.
void policeplane::getout() {
    policemain* cop = officerFor(police, object());
    show(object().child(0), false);
    auto* body = getComponent<engine::Rigidbody>();
    if (body) {
        // Body and scene object are both moved, and the speed is cleared before the body turns
        // kinematic below.
        body->setPosition(fpos);
        body->setVelocity(Vec3::zero());
    }
    object().setPosition(fpos);
    show(arrowp, false);
    arrowgo = false;
    if (cop) {
        leaveSeat(*cop, policestartpos - Vec3{0.0f, 0.0f, kBack});
    }
    if (body) body->isKinematic = true;
    playLights(false);
    if (goin == 2) goin = 0;
    requestInterstitial(nullptr);
    if (reportevent::Instance) reportevent::Instance->reportfinishPlane();
}

void policeplane::update() {
    if (arrowgo && arrowp) {
        // On any other leg, or with the arrow right on its target, quaternion keeps its last value
        // and the arrow its heading.
        engine::SceneObject* to = goin == 1 ? gotop.get() : goin == 2 ? getoutp.get() : nullptr;
        if (to) {
            const Vec3 d = to->position() - arrowp->position();
            if (!engine::approximately(d, Vec3::zero())) quaternion = engine::lookRotation(d, quaternion);
        }
        // It turns about the vertical only.
        engine::Quat yaw{0.0f, quaternion.y, 0.0f, quaternion.w};
        // With y and w both zero there is no heading left to normalise, so the arrow is not
        // turned.
        if (yaw.y * yaw.y + yaw.w * yaw.w > 0.0f) arrowp->setRotation(yaw.normalized());
    }
    // At or past the count: two kills in one frame must not skip the way back.
    if (killed >= numtokill && !one) {
        show(getoutzone, true);
        one = true;
    }
}

// ---- The pads and landing zones --------------------------------------------------------------------------

void planeon::describe(engine::TypeBuilder<planeon>& t) {
    t.field("policeplane", &planeon::policeplane).field("timer", &planeon::timer).field("timerc", &planeon::timerc)
        .field("pos", &planeon::pos).field("island", &planeon::island).field("gang", &planeon::gang)
        .field("i", &planeon::i, {.min = 0})
        .state("wait", &planeon::wait).state("one", &planeon::one).state("police", &planeon::police)
        .op("startco", &planeon::startco);
}

// Climbs the whole parent chain and keeps the last pad met, so the outermost wins; a pad with none
// above it is its own root.
planeon& planeon::root() {
    planeon* top = this;
    for (engine::SceneObject* up = object().parent(); up; up = up->parent())
        if (auto* pad = up->getComponent<planeon>()) top = pad;
    return *top;
}

void planeon::startco() {
    startRoutine(Fade());
    one = true;
}

// Counts kRest down to 0 inclusive, a second for each number, so the rest lasts kRest + 1 seconds.
// It clears wait on the pad it runs on, which is why land() starts it on the root.
engine::Routine planeon::Fade() {
    for (int left = kRest; left >= 0; --left) {
        if (timer) timer->setText(std::to_string(left));
        co_await engine::wait(1.0f);
    }
    wait = false;
}

engine::SceneObject* planeon::restLabel() { return timerc ? timerc.get() : root().timerc.get(); }

void planeon::onTriggerEnter(engine::Collider& other) {
    if (other.isTrigger) return;
    engine::SceneObject& o = other.object();
    if (pos) {
        // A landing zone.
        if (o.compareTag("policecar"))
            if (auto* plane = o.getComponentInParent<game::policeplane>()) land(*plane);
        return;
    }
    if (!o.compareTag("police")) return;
    auto* cop = o.getComponent<policemain>();
    // An officer with a detainee cannot board.
    if (!cop || cop->detainee > 0) return;
    if (root().wait) {
        show(restLabel(), true);
        return;
    }
    board(o);
}

void planeon::onTriggerExit(engine::Collider& other) {
    if (!pos && !other.isTrigger && other.object().compareTag("police")) show(restLabel(), false);
}

void planeon::board(engine::SceneObject& officer) {
    if (!policeplane) return;
    show(object().child(0), true);
    policeplane->getonplane();
    if (auto* cop = officer.getComponent<policemain>()) cop->enemyexit();
    police = &officer;
    show(island, true);
    // A pad without gangs (the way home) places none; one whose list is too short says so once.
    if (i >= 0 && i < static_cast<int>(gang.size())) {
        show(gang[static_cast<std::size_t>(i)], true);
    } else if (!gang.empty() && !warnedGang_) {
        warnedGang_ = true;
        engine::log::warning(object().path() + ": planeon.gang has no entry " + std::to_string(i) +
                             "; this trip places no gang");
    }
    ++root().i;
    requestInterstitial("boatRide");
}

void planeon::land(game::policeplane& plane) {
    planeon& top = root();
    top.wait = true;
    // Both places are set before getout(), which reads them to park the plane and set the officer
    // down.
    plane.policestartpos = pos->position();
    plane.fpos = object().position() + Vec3{0.0f, 0.0f, kParkAhead};
    plane.getout();
    top.startco();
    // killed and one are cleared together: with the old count still standing, the next update()
    // would show the landing zone again.
    plane.killed = 0;
    show(plane.getoutzone, false);
    plane.one = false;
    requestInterstitial("PlaneRide");
    engine::SceneObject* up = object().parent();
    // After the second counted boarding the root pad is switched off too, unless this zone's
    // parent has the root's name.
    if (top.i > 1 && up && up->name() != top.object().name()) top.object().setActive(false);
    object().setActive(false);
    show(island ? island.get() : top.island.get(), false);
}

}  // namespace game
