#include "game/arrests/thiefrunner.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/render/Renderer.hpp"
#include "game/arrests/thief.hpp"

namespace game {

namespace {

constexpr int kShops = 4;              // shops a robber chooses among
constexpr float kArriveWithin = 0.5f;  // units from the shop point that count as inside
constexpr float kRobSeconds = 3.0f;

}  // namespace

void thiefrunner::describe(engine::TypeBuilder<thiefrunner>& t) {
    t.field("robpoints", &thiefrunner::robpoints)
        .field("thief", &thiefrunner::thief)
        .field("grin", &thiefrunner::grin)
        .state("robbing", &thiefrunner::robbing)
        .op("checkagain", &thiefrunner::checkagain);
}

void thiefrunner::start() {
    criminal_ = getComponent<game::thief>();
    agent = getComponent<engine::NavMeshAgent>();
    pickshop();
}

void thiefrunner::update() {
    // Once caught he lies on a stack or in a cell: a run that went on would pull him out of it.
    if (arrested()) {
        standdown();
        return;
    }
    if (robbing || !target) return;
    if (engine::distance(object().position(), target->position()) <= kArriveWithin) {
        robbing = true;
        show(false);
        invoke("checkagain", kRobSeconds);
    }
}

void thiefrunner::checkagain() {
    if (arrested()) return;
    show(true);
    if (grin) grin->play();
    if (target) object().setPosition(target->position());
    pickshop();
    robbing = false;
}

bool thiefrunner::arrested() const { return criminal_ && criminal_->dead; }

// Caught inside a shop he would stay invisible on the stack: he is shown again as the run ends.
void thiefrunner::standdown() {
    if (robbing) show(true);
    robbing = false;
    if (agent && agent->enabled()) {
        agent->setStopped(true);
        agent->setEnabled(false);
    }
    setEnabled(false);
}

void thiefrunner::pickshop() {
    const int shops = std::min<int>(kShops, static_cast<int>(robpoints.size()));
    if (shops < kShops && !warnedPoints_) {
        warnedPoints_ = true;
        engine::log::warning("thiefrunner on " + object().path() + ": robpoints has " +
                             std::to_string(robpoints.size()) + " shops, 4 are expected; he runs among those");
    }
    if (shops == 0) return;
    target = robpoints[static_cast<std::size_t>(random().rangeInt(0, shops))];
    if (agent && target) agent->setDestination(target->position());
}

void thiefrunner::show(bool on) {
    for (engine::Renderer* r : thief)
        if (r) r->setEnabled(on);
}

}  // namespace game
