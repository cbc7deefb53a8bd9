/*
 * Switches the officer between walking and being carried. takeSeat and leaveSeat build on the two
 * helpers for his figure and his physics, with VehicleMode recording which vehicle has him.
 * Boarding changes the mode first and takes the body out last; leaving places him first and makes
 * him solid last.
 */
#include "game/vehicles/OfficerSeat.hpp"


#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/common/Show.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/policemain.hpp"
#include "game/progress/arrowtut.hpp"
#include "game/services/InterstitialManager.hpp"

namespace game {

void showOfficerFigure(policemain& officer, bool on) {
    engine::SceneObject& o = officer.object();
    for (engine::SkinnedMeshRenderer* mesh : o.getComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        mesh->setEnabled(on);
    // The arrow follows the figure only while look is set, so getting out does not bring up an
    // arrow that was not pointing.
    if (arrowtut* guide = o.getComponent<arrowtut>(); guide && guide->look && guide->arrow)
        guide->arrow->setActive(on);
}

void setOfficerPhysical(policemain& officer, bool on) {
    engine::SceneObject& o = officer.object();
    // Off first when leaving the physics, on last when coming back: the body never moves with its
    // colliders half there.
    if (!on)
        if (auto* body = o.getComponent<engine::Rigidbody>()) body->isKinematic = true;
    // Child objects are searched too, so colliders further down his hierarchy are switched along
    // with the body's own.
    for (engine::CapsuleCollider* capsule : o.getComponentsInChildren<engine::CapsuleCollider>(true)) capsule->setEnabled(on);
    for (engine::SphereCollider* sphere : o.getComponentsInChildren<engine::SphereCollider>(true)) sphere->setEnabled(on);
    if (on)
        if (auto* body = o.getComponent<engine::Rigidbody>()) body->isKinematic = false;
}

void takeSeat(policemain& officer, Vehicle vehicle) {
    VehicleMode::board(officer, vehicle);
    if (auto* hub = officer.getComponent<cityupgrade>()) show(hub->carclosebut, false);
    officer.enemy = nullptr;
    showOfficerFigure(officer, false);
    setOfficerPhysical(officer, false);
}

void leaveSeat(policemain& officer, const engine::Vec3& at) {
    // Body and object are both moved while he is still out of the physics, so his colliders come
    // back at the exit and not inside the vehicle.
    if (auto* body = officer.getComponent<engine::Rigidbody>()) body->setPosition(at);
    officer.object().setPosition(at);
    VehicleMode::leave(officer);
    if (auto* hub = officer.getComponent<cityupgrade>()) show(hub->carclosebut, true);
    showOfficerFigure(officer, true);
    setOfficerPhysical(officer, true);
}

policemain* officerFor(engine::SceneObject* remembered, const engine::SceneObject& vehicle) {
    // The tag search is only the fallback; a remembered object without a policemain still gives
    // null.
    engine::SceneObject* who = remembered ? remembered : vehicle.scene().findWithTag("police");
    return who ? who->getComponent<policemain>() : nullptr;
}

void requestInterstitial(const char* placement) {
    if (InterstitialManager* ads = InterstitialManager::Instance) {
        // The placement is written before the request, so that it is there when the manager is
        // asked. Without a manager nothing happens.
        if (placement) ads->interstitial.set("placement", placement);
        ads->ShowInterstitialAd();
    }
}

}  // namespace game
