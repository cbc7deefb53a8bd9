/*
 * Handles an arrest in two steps, with a separate pair of methods for the officer and for a hired
 * officer. Contact picks the matching arrestedby, which knocks the criminal down and schedules
 * goup or goup1 a second later; that delayed call lifts it onto the captor's stack. The two steps
 * share `player`, through which the second finds the captor again, and `dead`, which shuts out
 * further contacts in between. An arrest also frees a hostage, and the officer's own arrest brings
 * out the next robber.
 */
#include "game/arrests/thief.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/arrests/policehelper.hpp"
#include "game/common/Colliders.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {

constexpr float kGoUpDelay = 1.0f;         // seconds between the fall and the lift onto the stack
constexpr float kStackStep = 0.5f;         // units each detainee raises the next one
constexpr float kHostageEffectHeight = 2.5f;

engine::Animator* animatorOf(const engine::SceneObject& o) { return o.getComponentInChildren<engine::Animator>(); }

}  // namespace

void thief::describe(engine::TypeBuilder<thief>& t) {
    // goup and goup1 are listed under the same strings that the arrests give to invoke, so the
    // names have to change together.
    t.field("holder", &thief::holder)
        .field("hostage", &thief::hostage)
        .field("hostagefree", &thief::hostagefree)
        .field("thiefrun", &thief::thiefrun)
        .field("nextthief", &thief::nextthief)
        .field("moneypop", &thief::moneypop)
        .field("kidnapper", &thief::kidnapper)
        .field("suspect", &thief::suspect)
        .field("witness", &thief::witness)
        .state("dead", &thief::dead)
        .op("goup", &thief::goup)
        .op("goup1", &thief::goup1);
}

void thief::start() {
    walker_ = getComponent<Pedestrian>();
    if (holder && hostage) {
        hostageWalker_ = hostage->getComponent<Pedestrian>();
        if (!hostageWalker_)
            engine::log::warning("thief on " + object().path() + ": the hostage " + hostage->path() +
                                 " has no pedestrian walker; freed, it stays where it is");
    }
    // The witness list is the component on the direct parent of `witness`; a witness nested deeper
    // gets the warning and leaves witnesses_ null.
    if (suspect && witness) {
        engine::SceneObject* list = witness->parent();
        witnesses_ = list ? list->getComponent<Witnesses>() : nullptr;
        if (!witnesses_)
            engine::log::warning("thief on " + object().path() + ": the witness " + witness->path() +
                                 " is not under the witnesses; jailing the suspect calls no next witness");
    }
}

// The stack is found by child index, so reordering the children beside the detainpoint in the
// scene changes where detainees hang.
engine::SceneObject* thief::stackholder(const engine::SceneObject* detainpoint) {
    if (!detainpoint || !detainpoint->parent()) return nullptr;
    return detainpoint->parent()->child(4);
}

void thief::onCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.object;
    // `dead` is set at the knockdown, not at the lift, so a second contact while it lies there
    // can't start another arrest.
    if (!other || dead || kidnapper) return;
    if (other->compareTag("police")) {
        auto* officer = other->getComponentInParent<game::policemain>();
        // The capacity is tested at contact while the count rises a second later, so criminals met
        // within that second all join: the stack may end one or more above capacity.
        if (officer && officer->canArrest()) arrestedby(officer->object());
    } else if (other->compareTag("policehelp")) {
        // A hired officer takes only the criminal he was sent for, and one at a time.
        auto* helper = other->getComponentInParent<policehelper>();
        if (helper && helper->target == &object() && helper->detainee == 0) arrestedby(*helper);
    }
}

// The camera hit and the robber steps belong to this overload only; a hired officer's arrest goes
// without them.
void thief::arrestedby(engine::SceneObject& officer) {
    if (thiefrun) {
        if (moneypop) moneypop->play();
        if (auto* agent = getComponent<engine::NavMeshAgent>()) {
            // An agent left running would go on steering the robber's position and pull him off
            // the stack.
            agent->setStopped(true);
            agent->setEnabled(false);
        }
        if (nextthief) nextthief->setActive(true);
    }
    if (engine::Camera* camera = engine::Camera::main(engine()))
        if (auto* follow = camera->getComponent<cameramovement>()) follow->hit = true;
    if (walker_) walker_->setWalking(false);
    knockdown(officer);
    // The lift is delayed, so everything goup needs, above all `player`, has to be set by
    // knockdown first.
    invoke("goup", kGoUpDelay);
    freehostage();
}

void thief::arrestedby(policehelper& helper) {
    if (walker_) walker_->setWalking(false);
    helper.batona();
    knockdown(helper.object());
    invoke("goup1", kGoUpDelay);
    freehostage();
    // Counted at once, so that he strikes no other criminal before this one is on his stack.
    helper.detainee += 1;
}

// Both kinds of arrest end here. Without the holder flag or a hostage it does nothing, and each
// effect is skipped on its own if its part is absent.
void thief::freehostage() {
    if (!holder || !hostage) return;
    if (engine::Animator* a = animatorOf(*hostage)) a->setBool("walk1", true);
    if (hostageWalker_) hostageWalker_->setWalking(true);
    if (hostagefree) hostagefree->playAt(hostage->position() + kHostageEffectHeight * engine::Vec3::up());
}

void thief::knockdown(engine::SceneObject& by) {
    player = &by;
    if (engine::Animator* a = animatorOf(object())) a->setTrigger("die");
    dead = true;
    // Kinematic keeps physics from moving the body while it is carried. thiefcount also reads this
    // flag: a dead criminal with a kinematic body is not counted as done.
    if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
    disableColliders(object());
    engine::Vec3 towards = by.position() - object().position();
    // Dropping the height difference makes the body turn about the vertical only, even if the
    // captor stands higher or lower.
    towards.y = 0.0f;
    object().setRotation(engine::lookRotation(towards, object().rotation()));
}

void thief::goup() {
    // getComponent is enough here, because `player` is the object holding policemain itself and
    // not the child whose collider was touched.
    auto* officer = player ? player->getComponent<game::policemain>() : nullptr;
    if (!officer) return;
    // On failure it stays lying where it fell, uncounted and without the caught pose.
    if (!ontostack(object(), *officer)) {
        engine::log::warning("thief on " + object().path() +
                             ": the officer's detainpoint has no stack holder (child 4 of its parent)");
        return;
    }
    if (engine::Animator* a = animatorOf(object())) a->setTrigger("caught");
    if (auto* mesh = object().getComponentInChildren<engine::MeshRenderer>()) mesh->setEnabled(false);
}

bool thief::ontostack(engine::SceneObject& detainee, policemain& officer) {
    engine::SceneObject* stack = stackholder(officer.detainpoint);
    if (!stack) return false;
    detainee.setParent(stack, true);
    // The height uses the count before this detainee is added: with 2 on the stack it goes 2 * 0.5
    // = 1 unit above the detainpoint, and the first lies at the point itself. Raising `detainee`
    // earlier would leave a gap of one step.
    detainee.setPosition(officer.detainpoint->position() + kStackStep * static_cast<float>(officer.detainee) * engine::Vec3::up());
    detainee.setRotation(officer.detainpoint->rotation());
    officer.detainee += 1;
    // Whoever is on the stack is carried, also one that lands after a delivery emptied it.
    officer.carry = true;
    if (officer.detainscore) officer.detainscore->play();
    return true;
}

// Unlike goup this leaves `detainee` alone, since the arrest has already counted him.
void thief::goup1() {
    auto* helper = player ? player->getComponent<policehelper>() : nullptr;
    if (!helper) return;
    engine::SceneObject* stack = stackholder(helper->detainpoint);
    if (!stack) {
        engine::log::warning("thief on " + object().path() + ": the hired officer " + helper->object().path() +
                             " has no stack holder (child 4 of his detainpoint's parent)");
        return;
    }
    // He carries one at a time: it rides at his detainpoint itself.
    object().setParent(stack, true);
    object().setPosition(helper->detainpoint->position());
    object().setRotation(helper->detainpoint->rotation());
    if (engine::Animator* a = animatorOf(object())) a->setTrigger("caught");
    if (auto* mesh = object().getComponentInChildren<engine::MeshRenderer>()) mesh->setEnabled(false);
    // Comes last, so that he sets off with the criminal already hanging on his stack.
    helper->getback();
}

}  // namespace game
