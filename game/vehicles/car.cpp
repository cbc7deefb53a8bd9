/*
 * Takes the officer into the police car and out again. Touching the car stores him in police and
 * starts the fill bar, which update() advances until board() switches him to driving and frees the
 * car's body. getout() undoes that, called either by a drop-off trigger or from elsewhere. The
 * stored officer links these steps, so it has to outlast the contact that set it.
 */
#include "game/vehicles/car.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/common/Show.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/policemain.hpp"
#include "game/vehicles/OfficerSeat.hpp"

namespace game {

namespace {

constexpr int kTutorialRank = 3;  // boarding at this rank shows the driving prompt

void playAll(const std::vector<engine::Ref<engine::ParticleEffect>>& effects, bool on) {
    for (engine::ParticleEffect* e : effects)
        if (e) on ? e->play() : e->stop();
}

}  // namespace

void car::describe(engine::TypeBuilder<car>& t) {
    t.field("wfr", &car::wfr).field("wfl", &car::wfl).field("fillhop", &car::fillhop).field("siren", &car::siren)
        .field("arrow", &car::arrow).field("health", &car::health).field("expl", &car::expl)
        .state("fill", &car::fill).state("police", &car::police)
        .op("getout", &car::getout).op("replay", &car::replay).op("showad", &car::showad).op("offh", &car::offh)
        .op("Loadrank", &car::Loadrank);
}

void car::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.object || !collision.object->compareTag("police")) return;
    showContainer(fillhop, true);
    // Kept after the contact ends, since getout() and the drop-off trigger look the officer up
    // through it.
    police = collision.object;
    fill = true;
}

void car::onCollisionExit(const engine::Collision& collision) {
    if (!collision.object || !collision.object->compareTag("police")) return;
    // The container stays up: a touch that comes back starts from an empty bar.
    if (fillhop) fillhop->setFillAmount(0.0f);
    fill = false;
}

void car::update() {
    if (fill && fillhop) {
        // Adding frame time makes the fill amount a count of seconds: at 0.02 s a frame it reaches
        // kBoardSeconds after about 50 frames. If no officer is found then, fill stays set and the
        // next frame tries again.
        fillhop->setFillAmount(fillhop->fillAmount() + time().deltaTime());
        if (fillhop->fillAmount() >= kBoardSeconds)
            if (policemain* cop = officerFor(police, object())) board(*cop);
    }
    if (arrow && arrow->activeSelf()) {
        // Level with the ground: it points the way back to the station, at the world origin.
        const engine::Vec3 towards{-arrow->position().x, 0.0f, -arrow->position().z};
        // An arrow at (30, 5, -40) gets the direction (-30, 0, 40). Right above the origin there
        // is no direction left, so it keeps its rotation.
        if (!engine::approximately(towards, engine::Vec3::zero()))
            arrow->setRotation(engine::lookRotation(towards, arrow->rotation()));
    }
}

void car::board(policemain& cop) {
    // Cleared first, so that update() does not board him again on the next frame.
    fill = false;
    cop.enemyexit();
    VehicleMode::board(cop, Vehicle::Car);  // cardrive and nowalk; the camera's drive with them
    if (auto* hub = cop.getComponent<cityupgrade>()) {
        show(hub->helibut, false);
        show(hub->helibut1, false);
        show(hub->citybutton, false);
        show(hub->carshopbutton, false);
    }
    cop.enemy = nullptr;
    showContainer(fillhop, false);
    if (fillhop) fillhop->setFillAmount(0.0f);
    showOfficerFigure(cop, false);
    setOfficerPhysical(cop, false);
    // A driven car must be dynamic to be pushed. Freezing X and Z keeps it from pitching and
    // rolling, while Y stays free for steering.
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->isKinematic = false;
        body->constraints = engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ;
    }
    playAll(siren, true);
    // The rank has to be read from the save before the comparison below, which would otherwise use
    // whatever was loaded last.
    Loadrank();
    if (levelLoader.rank == kTutorialRank)
        if (engine::Camera* camera = engine::Camera::main(engine())) {
            if (auto* tut = camera->getComponent<TutorialPrompts>()) tut->activeanimator();
            if (auto* prompts = camera->getComponent<engine::Animator>()) prompts->setTrigger("tut3");
        }
    // carshow is cleared only together with a visible arrow; with the arrow already hidden it
    // keeps its value.
    if (cop.arrow && cop.arrow->activeSelf()) {
        cop.arrow->setActive(false);
        cop.carshow = false;
    }
    requestInterstitial("inGame");
}

// He is placed before his body rejoins the physics, so it does not reappear where the car stands.
// For a car at (10, 0, 5) whose right is +x, he lands at (8, 0, 5). The body is then made
// kinematic, which keeps a parked car from being shoved about.
void car::getout() {
    policemain* cop = officerFor(police, object());
    if (!cop) return;
    engine::SceneObject& self = object();
    cop->object().setPosition(self.position() - kLeftOffset * self.right());
    VehicleMode::leave(*cop);
    showOfficerFigure(*cop, true);
    setOfficerPhysical(*cop, true);
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
    showContainer(fillhop, false);
    playAll(siren, false);
    requestInterstitial("inGame");
    show(arrow, false);
}

// The driving mode is tested before getout(), which ends it. A car that enters the zone without
// its driver therefore neither earns rank nor uses up the drop-off.
void car::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("policeout") || !police) return;
    policemain* cop = police->getComponent<policemain>();
    if (!cop || !cop->cardrive()) return;
    getout();
    cop->ranks += 1.0f;
    other.object().setActive(false);  // each drop-off works once
}

}  // namespace game
