#include "game/progress/tutline.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/arrests/thief.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {

constexpr int kTripLoad = 3;            // detainees that make a trip to the prison
constexpr int kGuidedTrips = 1;         // the line stops once more trips than this are counted
constexpr int kRankOneFrom = 3;         // at rank 1 the line starts from the fourth criminal
constexpr float kIncrementAfter = 1.0f; // seconds between a criminal's fall and the next one
constexpr float kAboveGround = 0.5f;

}  // namespace

void tutline::describe(engine::TypeBuilder<tutline>& t) {
    t.field("mainp", &tutline::mainp)
        .field("robbers", &tutline::robbers)
        .field("basep", &tutline::basep)
        .field("lineRenderer", &tutline::lineRenderer)
        .field("barrier", &tutline::barrier)
        .state("activerob", &tutline::activerob)
        .state("show", &tutline::show)
        .state("one", &tutline::one)
        .state("num", &tutline::num)
        .op("increment", &tutline::increment)
        .op("increment1", &tutline::increment1)
        .op("Loadrank", &tutline::Loadrank);
}

void tutline::start() {
    Loadrank();
    if (levelLoader.rank != 0 && levelLoader.rank != 1) {
        object().setActive(false);
        return;
    }
    game::show(barrier, true);
    activerob = levelLoader.rank == 1 ? kRankOneFrom : 0;
    // The rank-1 part of the tour starts at the fourth criminal, so fewer would leave nothing to point at.
    if (robbers.size() <= static_cast<std::size_t>(kRankOneFrom)) {
        engine::log::warning("tutline on " + object().path() + ": robbers lists " + std::to_string(robbers.size()) +
                             " criminals, the line needs at least 4; it does not guide");
        guiding_ = false;
        showline(false);
    }
}

void tutline::update() {
    Loadrank();
    if (levelLoader.rank > 1) {
        object().setActive(false);
        game::show(barrier, false);
        return;
    }
    if (!mainp || !guiding_) return;
    if (mainp->detainee < kTripLoad) {
        if (show) return;
        if (num > kGuidedTrips) {
            showline(false);
            return;
        }
        thief* next = robbers[static_cast<std::size_t>(activerob)];
        if (next) draw(next->object());
        // A criminal gone from the scene counts as caught: the tour moves on.
        if (!next || next->dead) {
            show = true;
            showline(false);
            invoke("increment", kIncrementAfter);
        }
        return;
    }
    if (basep) draw(*basep);
    if (mainp->detainee == kTripLoad && !one) {
        one = true;
        num += 1;
    }
}

void tutline::increment() {
    if (activerob < static_cast<int>(robbers.size()) - 1) {
        activerob += 1;
        show = false;
        one = false;
    }
    showline(true);
}

void tutline::draw(const engine::SceneObject& to) {
    if (!lineRenderer) return;
    const engine::Vec3 up = kAboveGround * engine::Vec3::up();
    lineRenderer->setPositionCount(2);
    lineRenderer->setPosition(0, mainp->object().position() + up);
    lineRenderer->setPosition(1, to.position() + up);
}

void tutline::showline(bool on) {
    if (lineRenderer) lineRenderer->setEnabled(on);
}

}  // namespace game
