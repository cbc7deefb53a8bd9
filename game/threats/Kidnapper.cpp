/*
 * Runs a kidnapper through three phases: chase, carry and capture. start picks the victim and an
 * escape point, and update chases until pickup, then asks for a new point whenever he reaches the
 * current one. Contacts with the officer drain the HP bar, and an empty bar leads to caught, which
 * frees the victim and ends the chase for good. The flags kidnapped and dead decide which steps
 * may run, and delayed calls test the state again because it can change while they wait.
 */
#include "game/threats/Kidnapper.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/arrests/thief.hpp"
#include "game/common/Colliders.hpp"
#include "game/common/Show.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"
#include "game/threats/pedestwalk.hpp"

namespace game {

namespace {

constexpr float kAtEscape = 0.5f;    // units from the escape point that count as there
constexpr float kAtVictim = 2.0f;    // units: close enough to grab the victim
// A full bar goes 1, 0.75, 0.5, 0.25, 0, so the fourth contact that counts catches him.
constexpr float kTackle = 0.25f;     // of his resistance per contact
constexpr float kCheckAgain = 0.1f;  // seconds
constexpr float kVictimDelay = 0.45f;
constexpr float kGoUpDelay = 1.0f;
constexpr float kNextDelay = 8.0f;

engine::Animator* animatorOf(const engine::SceneObject& o) { return o.getComponentInChildren<engine::Animator>(); }

// While carried, the victim is kinematic and has no capsule, so physics neither pulls it off the
// shoulder nor lets it push its carrier; release calls this with false to undo both.
void setBody(engine::SceneObject& o, bool carried) {
    if (auto* body = o.getComponent<engine::Rigidbody>()) body->isKinematic = carried;
    if (auto* capsule = o.getComponent<engine::CapsuleCollider>()) capsule->setEnabled(!carried);
}

}  // namespace

void Kidnapper::describe(engine::TypeBuilder<Kidnapper>& t) {
    t.field("robpoints", &Kidnapper::robpoints)
        .field("victims", &Kidnapper::victims)
        .field("shoulder", &Kidnapper::shoulder)
        .field("grin", &Kidnapper::grin)
        .field("HP", &Kidnapper::HP)
        .field("money", &Kidnapper::money)
        .field("nextkidnapper", &Kidnapper::nextkidnapper);
    t.state("target", &Kidnapper::target).state("j", &Kidnapper::j).state("parent", &Kidnapper::parent)
        .state("kidnapped", &Kidnapper::kidnapped).state("dead", &Kidnapper::dead).state("player", &Kidnapper::player);
    t.op("checkagain", &Kidnapper::checkagain).op("victim", &Kidnapper::victim).op("goup", &Kidnapper::goup)
        .op("next", &Kidnapper::next);
    // Only empty lists are refused here; a null entry passes and is handled by victimObject and
    // choosetarget.
    t.check([](const Kidnapper& k) -> std::string {
        if (k.robpoints.empty()) return "a kidnapper needs escape points in 'robpoints'";
        if (k.victims.empty()) return "a kidnapper needs candidate victims in 'victims'";
        return "";
    });
}

// Without a bar he counts as full, so contacts can catch him only when HP is set.
float Kidnapper::resistance() const { return HP ? HP->fillAmount() : 1.0f; }

// Null when j is out of range or the chosen entry is empty. pickup and release index victims by j
// without a check, so call them only after this has returned an object.
engine::SceneObject* Kidnapper::victimObject() const {
    if (j < 0 || j >= static_cast<int>(victims.size()) || !victims[static_cast<std::size_t>(j)]) return nullptr;
    return &victims[static_cast<std::size_t>(j)]->object();
}

void Kidnapper::runto(const engine::Vec3& point) {
    if (agent_ && agent_->isActiveAndEnabled()) agent_->setDestination(point);
}

// ---- Approach and carry -------------------------------------------------------------------------------

void Kidnapper::start() {
    // The escape point is drawn now but used only from pickup on; until then he runs to the
    // victim.
    animator_ = animatorOf(object());
    agent_ = getComponent<engine::NavMeshAgent>();
    choosetarget();
    if (!victims.empty()) j = random().rangeInt(0, static_cast<int>(victims.size()));
    if (engine::SceneObject* v = victimObject()) {
        runto(v->position());
        // The parent must be saved before detach, since release puts the victim back under it.
        parent = v->parent();
        v->detach();
    }
}

void Kidnapper::choosetarget() {
    if (robpoints.empty()) return;
    const auto k = static_cast<std::size_t>(random().rangeInt(0, static_cast<int>(robpoints.size())));
    if (engine::SceneObject* point = robpoints[k]) target = point->position();
}

// A new escape point, and off to it.
void Kidnapper::checkagain() {
    // The call was queued a moment earlier, and he may have been caught since.
    if (dead) return;
    choosetarget();
    runto(target);
}

void Kidnapper::update() {
    if (dead) return;
    engine::SceneObject* v = victimObject();
    // The draw may return the same point; he is then still within 0.5 units, and a later frame
    // asks again.
    if (kidnapped && engine::distance(object().position(), target) <= kAtEscape) invoke("checkagain", kCheckAgain);
    if (!v) return;
    if (engine::distance(object().position(), v->position()) <= kAtVictim) {
        if (!kidnapped) pickup(*v);
    } else if (!kidnapped) {
        // The destination is renewed every frame because the victim may be moving.
        runto(v->position());
    }
}

void Kidnapper::pickup(engine::SceneObject& v) {
    if (animator_) animator_->setTrigger("pickup");
    runto(target);
    // Set on the pedestrian itself, so its own component can tell that it is being carried;
    // release clears it.
    victims[static_cast<std::size_t>(j)]->kidnapped = true;
    setBody(v, true);
    // The victim hangs under the kidnapper himself and moves with him; the shoulder only gives the
    // starting position, or his own position if it is unset.
    v.setParent(&object(), true);
    v.setPosition(shoulder ? shoulder->position() : object().position());
    v.setRotation(engine::Quat::euler(0.0f, 180.0f, 0.0f));
    invoke("victim", kVictimDelay);
    // From here update neither chases nor picks up again.
    kidnapped = true;
}

void Kidnapper::victim() {
    // A capture within the 0.45 s delay has already released the victim, so the carried pose and
    // the grin must not start.
    if (dead || !kidnapped) return;
    if (engine::SceneObject* v = victimObject())
        if (engine::Animator* a = animatorOf(*v)) a->setBool("kidnap", true);
    if (grin) grin->play();
}

// ---- Capture ------------------------------------------------------------------------------------------

void Kidnapper::onCollisionEnter(const engine::Collision& collision) {
    if (dead || !collision.object || !collision.object->compareTag("police")) return;
    auto* officer = collision.object->getComponentInParent<policemain>();
    // A full stack bumps him without effect.
    if (!officer || !officer->canArrest()) return;
    if (HP) {
        showContainer(HP, true);
        // The bar is lowered before the test below, so the contact that empties it is also the one
        // that catches him.
        HP->setFillAmount(HP->fillAmount() - kTackle);
    }
    if (resistance() <= 0.0f) caught(*officer);
}

// Ends the chase in one go. The victim is released first, while kidnapped still tells whether
// there is one; then he is halted, marked dead and turned to the officer. Since dead blocks update
// and further collisions, this runs once. Two delayed calls finish the job: goup after 1 s and
// next after 8 s.
void Kidnapper::caught(policemain& officer) {
    if (grin) grin->stop();
    if (kidnapped)
        if (engine::SceneObject* v = victimObject()) release(*v);
    showContainer(HP, false);
    if (money) money->play();
    if (agent_) {
        agent_->setStopped(true);
        agent_->setEnabled(false);
    }
    if (engine::Camera* camera = engine::Camera::main(engine()))
        if (auto* follow = camera->getComponent<cameramovement>()) follow->hit = true;
    player = &officer.object();
    if (animator_) animator_->setTrigger("die");
    dead = true;
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
    disableColliders(object());
    engine::Vec3 towards = officer.object().position() - object().position();
    // Height is dropped so that he turns on the spot without tilting when the officer stands
    // higher or lower.
    towards.y = 0.0f;
    object().setRotation(engine::lookRotation(towards, object().rotation()));
    invoke("goup", kGoUpDelay);
    invoke("next", kNextDelay);
}

// Undoes pickup step by step: parent, the pedestrian's flag, physics and animation, then his own
// flag.
void Kidnapper::release(engine::SceneObject& v) {
    v.setParent(parent, true);
    victims[static_cast<std::size_t>(j)]->kidnapped = false;
    setBody(v, false);
    if (engine::Animator* a = animatorOf(v)) a->setBool("kidnap", false);
    kidnapped = false;
}

// He becomes the officer's newest detainee.
void Kidnapper::goup() {
    auto* officer = player ? player->getComponent<policemain>() : nullptr;
    if (!officer) return;
    // The "caught" animation starts only if the stack took him.
    if (!thief::ontostack(object(), *officer)) return;
    if (animator_) animator_->setTrigger("caught");
}

void Kidnapper::next() { show(nextkidnapper, true); }

}  // namespace game
