/*
 * Turns machine-gun particles into damage on the health image and, once it is empty, into the
 * death of officer and vehicle. The rest follows by delayed calls named by string.
 */
#include "game/vehicles/PoliceVehicle.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"
#include "game/vehicles/OfficerSeat.hpp"

namespace game {

namespace {
constexpr float kDeadDrag = 0.1f;
constexpr float kBlast = 70500.0f, kBlastRadius = 14000.0f, kBlastLift = 1500.0f;
}  // namespace

void PoliceVehicle::onParticleCollision(engine::SceneObject& emitter) {
    if (!emitter.compareTag("MG")) return;
    showContainer(health, true);
    if (health) health->setFillAmount(health->fillAmount() - mgDamage_);
    // With a share of 0.4, a full bar goes to 0.6 and 0.2, and the third hit kills. Without a
    // health image no hit does.
    if (health && health->fillAmount() <= 0.0f) {
        if (policemain* cop = officerFor(police, object())) cop->dead = true;
        dead();
        invoke("replay", kReplayAfter);
        invoke("showad", kAdAfter);
        if (auto* body = getComponent<engine::Rigidbody>()) body->drag = kDeadDrag;
    }
    invoke("offh", kHealthShown);
}

void PoliceVehicle::dead() {
    if (expl) expl->play();
    if (auto* body = getComponent<engine::Rigidbody>()) {
        // Freed before the blast, since a body held upright or level could not be thrown and
        // tumbled.
        body->freeAllConstraints();
        body->addExplosionForce(kBlast, object().position(), kBlastRadius, kBlastLift);
    }
}

void PoliceVehicle::replay() { engine().scenes().reload(); }

// Comes at one second, two before the reload.
void PoliceVehicle::showad() { requestInterstitial("inGame"); }

void PoliceVehicle::offh() { showContainer(health, false); }

}  // namespace game
