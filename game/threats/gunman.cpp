/*
 * Leads a gunman through his gang list, one member at a time, and lets him shoot foes that stay in
 * his trigger on the way. A selection sets `target` and `move`, and update() walks him there. When
 * a foe dies or the target is reached, donegang() schedules checkagain(), which raises `getbackm`,
 * and update() then picks the next step. The index `i` already points past the current target. A
 * hired gunman goes straight on and disappears at the end of the list, while a SWAT officer
 * returns to his post between targets and starts the list over.
 */
#include "game/threats/gunman.hpp"

#include "engine/animation/Animator.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/threats/enemyonfoot.hpp"

namespace game {

namespace {

constexpr float kShootDelay = 1.0f;  // seconds from sensing to the shot
constexpr float kCheckAgain = 1.0f;  // seconds after an engagement before it moves on
constexpr float kTurnRate = 10.0f;   // per second
constexpr float kNear = 0.5f;        // units

}  // namespace

void gunman::describe(engine::TypeBuilder<gunman>& t) {
    t.field("revolver", &gunman::revolver).field("gang", &gunman::gang).field("swat", &gunman::swat);
    t.state("i", &gunman::i).state("target", &gunman::target).state("move", &gunman::move)
        .state("getbackm", &gunman::getbackm).state("oneshot", &gunman::oneshot).state("enemy", &gunman::enemy)
        .state("basep", &gunman::basep);
    t.op("donegang", &gunman::donegang).op("gangselect1", &gunman::gangselect1).op("shoot", &gunman::shoot)
        .op("checkagain", &gunman::checkagain);
}

void gunman::start() {
    agent_ = getComponent<engine::NavMeshAgent>();
    animator_ = object().getComponentInChildren<engine::Animator>(true);
    muzzle_ = revolver ? revolver->getComponentInChildren<engine::ParticleEffect>(true) : nullptr;
    if (swat) {
        dispatch_ = object().getComponentInParent<SwatDispatch>();
        if (!dispatch_)
            engine::log::warning("gunman on " + object().path() + ": a SWAT officer outside a dispatch never fights");
    }
    // Comes before the selection: waking a wave member runs its onEnable(), which clears the
    // `dead` flag that gangselect() tests.
    for (enemyonfoot* member : gang)
        if (member) member->object().setActive(true);
    // A SWAT officer picks nobody here; he waits at his post until gangselect1() is called.
    if (!swat) gangselect();
    basep = object().position();
}

void gunman::setflag(const char* name, bool on) {
    if (animator_) animator_->setBool(name, on);
}

bool gunman::reached(const engine::Vec3& point) const {
    engine::Vec3 gap = point - object().position();
    gap.y = 0.0f;
    return gap.length() <= kNear;
}

void gunman::gangselect() {
    // Killed wave members have left their containers (and come back later for the next wave).
    while (i < static_cast<int>(gang.size())) {
        enemyonfoot* member = gang[static_cast<std::size_t>(i)];
        if (member && member->object().parent() && !member->dead) break;
        ++i;
    }
    if (i >= static_cast<int>(gang.size())) {
        setflag("move", false);
        return;
    }
    target = &gang[static_cast<std::size_t>(i)]->object();
    move = true;
    ++i;
    setflag("move", true);
}

void gunman::gangselect1() {
    // Takes entry `i` as it stands, without looking for a living member; an unset entry or the end
    // of the list only stops the walk animation.
    if (i >= static_cast<int>(gang.size()) || !gang[static_cast<std::size_t>(i)]) {
        setflag("move", false);
        return;
    }
    target = &gang[static_cast<std::size_t>(i)]->object();
    move = true;
    ++i;
    setflag("move", true);
}

void gunman::update() {
    if (move && target) {
        if (agent_ && agent_->isActiveAndEnabled()) agent_->setDestination(target->position());
        // Arriving is enough to finish with a target, even if no shot was fired.
        if (reached(target->position())) donegang();
    }
    if (getbackm) {
        // Worked out before `i` is reset. With three members `i` is 3 once the last was chosen, so
        // the hired gunman leaves on the next pass, while the SWAT officer goes back to entry 0.
        const bool done = i >= static_cast<int>(gang.size());
        if (done && !swat) {
            object().setActive(false);
            getbackm = false;
            return;
        }
        if (done) i = 0;
        if (swat) {
            if (agent_ && agent_->isActiveAndEnabled()) agent_->setDestination(basep);
            // `getbackm` stays set until he is within 0.5 units of his post, so the walk back
            // spans many frames.
            if (reached(basep)) {
                getbackm = false;
                gangselect1();
            }
        } else {
            gangselect();
            getbackm = false;
        }
    }
    if (oneshot && enemy) {
        engine::Vec3 towards = enemy->object().position() - object().position();
        towards.y = 0.0f;
        const engine::Quat facing = engine::lookRotation(towards, object().rotation());
        // Covers a share of the remaining angle: 0.2 of it in a frame of 0.02 s.
        object().setRotation(engine::slerp(object().rotation(), facing, kTurnRate * time().deltaTime()));
        if (enemy->dead) {
            donegang();
            oneshot = false;
        }
    }
    if (enemy && enemy->dead) donegang();
}

void gunman::onTriggerStay(engine::Collider& other) {
    engine::SceneObject& o = other.object();
    if (!o.compareTag("enemyonfoot")) return;
    auto* member = o.getComponent<enemyonfoot>();
    if (!member || member->bankrobber || member->forswat) return;
    // A SWAT officer fights only while his dispatch reports that it is on the move.
    if (swat && !(dispatch_ && dispatch_->inmove())) return;
    enemy = member;
    if (member->dead) {
        donegang();
    } else if (!oneshot) {
        invoke("shoot", kShootDelay);
        // This runs on every stay, so the latch lets one engagement schedule a single shoot().
        oneshot = true;
    }
}

void gunman::shoot() {
    setflag("shoot", true);
    // Clearing `move` keeps update() from sending the agent on; the muzzle plays until
    // checkagain() stops it.
    move = false;
    if (agent_) agent_->setStopped(true);
    if (muzzle_) muzzle_->play();
}

// Called from update() and by a foe's death credited to this gunman.
void gunman::donegang() {
    oneshot = false;
    enemy = nullptr;
    invoke("checkagain", kCheckAgain);
}

void gunman::checkagain() {
    // A new foe sensed during the one-second wait keeps him here, still firing; the next
    // donegang() schedules another check.
    if (enemy) return;
    if (muzzle_) muzzle_->stop();
    oneshot = false;
    getbackm = true;
    if (agent_) agent_->setStopped(false);
    move = false;
    setflag("shoot", false);
}

}  // namespace game
