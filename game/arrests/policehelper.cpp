#include "game/arrests/policehelper.hpp"

#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/physics/Collision.hpp"
#include "game/arrests/thief.hpp"

namespace game {

void policehelper::describe(engine::TypeBuilder<policehelper>& t) {
    t.field("thiefs", &policehelper::thiefs)
        .field("detainpoint", &policehelper::detainpoint)
        .field("basep", &policehelper::basep)
        .field("baton", &policehelper::baton)
        .state("i", &policehelper::i)
        .state("target", &policehelper::target)
        .state("move", &policehelper::move)
        .state("detainee", &policehelper::detainee)
        .op("thiefselect", &policehelper::thiefselect)
        .op("batona", &policehelper::batona)
        .op("getback", &policehelper::getback)
        .op("searchagain", &policehelper::searchagain)
        .op("batonoff", &policehelper::batonoff)
        .check([](const policehelper& h) {
            // He only takes criminals out of a group: one standing alone counts as taken already.
            for (std::size_t k = 0; k < h.thiefs.size(); ++k)
                if (h.thiefs[k] && !h.thiefs[k]->object().parent())
                    return "thiefs item " + std::to_string(k) + " (" + h.thiefs[k]->object().path() +
                           ") is under no group; he would never take it";
            return std::string();
        });
}

engine::Animator* policehelper::animator() const { return object().getComponentInChildren<engine::Animator>(); }

void policehelper::start() {
    agent_ = getComponent<engine::NavMeshAgent>();
    thiefselect();
}

void policehelper::thiefselect() {
    const int count = static_cast<int>(thiefs.size());
    // Criminals someone else has taken meanwhile: arrested (dead), or already out of their group.
    auto taken = [this](int k) {
        const thief* c = thiefs[static_cast<std::size_t>(k)];
        return !c || c->dead || !c->object().parent();
    };
    while (i < count && taken(i)) ++i;
    if (i >= count) {
        move = false;
        object().setActive(false);
        return;
    }
    thief& chosen = *thiefs[static_cast<std::size_t>(i)];
    engine::SceneObject& group = *chosen.object().parent();
    // Out of its hidden group he stands alone in the street, where only his officer is sent.
    chosen.object().setActive(true);
    group.setActive(true);
    chosen.thiefcount = &group;
    group.setActive(false);
    chosen.object().detach();
    target = &chosen.object();
    move = true;
    ++i;
    if (engine::Animator* a = animator()) a->setBool("move", true);
}

bool policehelper::targettaken() const {
    const thief* c = target ? target->getComponent<thief>() : nullptr;
    return !c || c->dead;
}

void policehelper::update() {
    // His criminal was taken by someone else (or he has just delivered his own): the next one, or off
    // duty at the end of his list, whatever his index says; he would otherwise chase a criminal that
    // rides on the player's stack or sits in a cell for ever.
    if (detainee == 0 && targettaken()) {
        thiefselect();
        if (!object().activeInHierarchy()) return;
    }
    if (move && target && agent_) agent_->setDestination(target->position());
}

void policehelper::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.object || !collision.object->compareTag("thief") || detainee == 1) return;
    const thief* c = collision.object->getComponentInParent<thief>();
    if (c && target && &c->object() == target.get()) batona();
}

void policehelper::batona() {
    move = false;
    if (engine::Animator* a = animator()) a->setTrigger("attack");
    if (baton) baton->setActive(true);
}

void policehelper::getback() {
    if (engine::Animator* a = animator()) {
        a->setBool("carry", true);
        a->setBool("move", false);
    }
    getbackm = true;
    if (agent_ && basep) agent_->setDestination(basep->position());
}

void policehelper::searchagain() {
    if (i < static_cast<int>(thiefs.size())) thiefselect();
}

void policehelper::batonoff() {
    if (baton) baton->setActive(false);
}

}  // namespace game
