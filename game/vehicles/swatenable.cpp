/*
 * Turns a trigger contact into a paid-by-video reward in three steps. Contact with the officer's
 * solid collider opens the canvas and remembers him in player; a button op passes its placement
 * and a reward method to offer(); the reward method runs from the video callback. inmove_ ties the
 * steps together: the rewards set it, and onTriggerEnter refuses to open the canvas while it
 * holds. Only moneyenab() clears it.
 */
#include "game/vehicles/swatenable.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"
#include "game/services/InterstitialManager.hpp"
#include "game/services/RewardVideoManager.hpp"
#include "game/threats/gunman.hpp"

namespace game {

void swatenable::describe(engine::TypeBuilder<swatenable>& t) {
    t.field("canv", &swatenable::canv).state("inmove", &swatenable::inmove_).state("player", &swatenable::player)
        .op("swatgo", &swatenable::swatgo).op("moneygo", &swatenable::moneygo).op("moneygo2", &swatenable::moneygo2)
        .op("minigungo", &swatenable::minigungo).op("moneyenab", &swatenable::moneyenab)
        .op("LoadMoney", &swatenable::LoadMoney).op("SaveMoney", &swatenable::SaveMoney);
}

// Trigger colliders do not count, so a detection volume on an object tagged "police" neither opens
// nor closes the offer.
bool swatenable::isOfficer(const engine::Collider& other) const {
    return !other.isTrigger && other.object().compareTag("police");
}

void swatenable::onTriggerEnter(engine::Collider& other) {
    if (!isOfficer(other) || inmove_) return;
    show(canv, true);
    player = &other.object();
}

// player stays set here. minigungo1() reads it when the video ends, which can be after the officer
// has stepped off.
void swatenable::onTriggerExit(engine::Collider& other) {
    if (isOfficer(other)) show(canv, false);
}

void swatenable::update() {
    // An officer who boards a vehicle on the pad has his figure hidden: the offer is not for him then.
    if (!canv || !canv->activeSelf() || !player) return;
    auto* figure = player->getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (figure && !figure->enabled()) show(canv, false);
}

// The reward travels as a member pointer, captured by value because the callback can run long
// after this call has returned. The canvas closes even when there is no video manager, and then no
// reward follows.
void swatenable::offer(const char* placement, void (swatenable::*reward)()) {
    if (RewardVideoManager* videos = RewardVideoManager::Instance) {
        videos->reward1.set("placement", placement);
        videos->ShowRewardAd(*this, lifetime_, [this, reward] { (this->*reward)(); });
    }
    if (InterstitialManager::Instance) InterstitialManager::Instance->m_LastTimeUsed = time().time();
    show(canv, false);
}

void swatenable::swatgo() { offer("SwatReward", &swatenable::swatgo1); }
void swatenable::moneygo() { offer("moneyReward", &swatenable::moneygo1); }
void swatenable::moneygo2() { offer("moneyReward", &swatenable::moneygo3); }
void swatenable::minigungo() { offer("minigunReward", &swatenable::minigungo1); }

// With no gunman below the pad, the pad still counts as taken and the officer's swat becomes null.
void swatenable::swatgo1() {
    gunman* swat = object().getComponentInChildren<gunman>(true);
    if (swat) {
        if (auto* body = swat->getComponent<engine::Rigidbody>()) body->isKinematic = false;
        swat->gangselect1();
    }
    inmove_ = true;
    show(canv, false);
    // The officer is reached through the camera's follow target, not through player; each link may
    // be missing, and then nothing is assigned.
    if (engine::Camera* camera = engine::Camera::main(engine()))
        if (auto* follow = camera->getComponent<cameramovement>(); follow && follow->target)
            if (auto* cop = follow->target->getComponent<policemain>()) cop->swat = swat ? &swat->object() : nullptr;
}

void swatenable::moneygo1() {
    levelLoader.add(Key::money, kMoneyReward);
    showChild(&object(), 0, false);
    inmove_ = true;
    show(canv, false);
    // The string is the name describe() registers for moneyenab(). Until that call, 45 seconds on,
    // inmove_ keeps the pad shut.
    invoke("moneyenab", kMoneyAgain);
}

// Undoes what moneygo1() hid and locked, except for the canvas, which waits for the next
// onTriggerEnter.
void swatenable::moneyenab() {
    showChild(&object(), 0, true);
    inmove_ = false;
}

void swatenable::moneygo3() {
    levelLoader.add(Key::money, kMoneyReward);
    showChild(&object(), 0, false);
    inmove_ = true;
    object().setActive(false);  // the once-only pad is gone
}

void swatenable::minigungo1() {
    inmove_ = true;
    show(canv, false);
    showChild(&object(), 0, false);
    showChild(&object(), 1, false);
    // The collider that touched the pad may sit below the object that carries policemain, hence
    // the search upwards.
    policemain* cop = player ? player->getComponentInParent<policemain>() : nullptr;
    if (!cop) return;
    cop->minigunhold = true;
    cop->pistolhold = false;
    cop->assaulthold = false;
    cop->shotgunhold = false;
    if (cop->minigunenab) cop->minigunenab->play();
}

}  // namespace game
