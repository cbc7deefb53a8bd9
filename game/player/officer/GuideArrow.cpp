/*
 * Aims the officer's arrow from state kept on policemain, so the choice of target outlives each
 * call here. getoutcar, showpoint and noarrow set the flags and the arrow's visibility; update
 * reads the flags and re-aims. Only the start place goes through wayTo and its cached path, while
 * a chosen point or the car is aimed at in a straight line.
 */
#include "game/player/officer/GuideArrow.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/navigation/NavigationWorld.hpp"
#include "game/common/Show.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {
constexpr float kRepath = 0.5f;  // metres either end may move before the path is asked for again
constexpr float kPastBend = 0.6f;  // a bend this close is reached: point at the next
}  // namespace

void GuideArrow::update() {
    policemain& o = officer_;
    // With a capacity of 10 this holds at 9, 10 and 11 detainees.
    if (o.detainee == o.capacity - 1 || o.detainee == o.capacity || o.detainee == o.capacity + 1) turn(wayTo(o.spos));
    if (o.arrowshow && o.looktran) turn(o.looktran->position());
    if (o.carshow && o.car) turn(o.car->position());
}

void GuideArrow::turn(const engine::Vec3& point) {
    if (officer_.arrow) officer_.arrow->lookAt(point);
}

engine::Vec3 GuideArrow::wayTo(const engine::Vec3& point) {
    auto* nav = officer_.engine().find<engine::NavigationWorld>();
    if (!nav) return point;
    const engine::Vec3 at = officer_.object().position();
    // An empty path counts as no answer and is asked for again on the next call; a found one is
    // reused until either end has moved more than kRepath from where it was computed.
    if (path_.empty() || engine::distance(at, pathFrom_) > kRepath || engine::distance(point, pathTo_) > kRepath) {
        path_ = nav->findPath(at, point);
        pathFrom_ = at;
        pathTo_ = point;
    }
    // Bends come in walking order, so the first one beyond kPastBend is the next to head for; if
    // all are closer, the point itself is the aim.
    for (const engine::Vec3& bend : path_)
        if (engine::distance(at, bend) > kPastBend) return bend;
    return point;
}

void GuideArrow::getoutcar() {
    policemain& o = officer_;
    if (o.cardrive()) {
        if (Drivable* car = o.drivable()) {
            car->getout();
        } else if (!warnedNoVehicle_) {
            // Set so that repeated calls log this once.
            warnedNoVehicle_ = true;
            engine::log::warning(o.object().path() + ": the officer drives a car that is no vehicle he can leave");
        }
        return;
    }
    o.carshow = true;
    show(o.arrow, true);
    if (o.car) turn(o.car->position());
}

void GuideArrow::showpoint(engine::SceneObject* point) {
    policemain& o = officer_;
    show(o.arrow, true);
    if (point) turn(point->position());
    o.looktran = point;
    o.arrowshow = true;
}

void GuideArrow::noarrow() {
    policemain& o = officer_;
    show(o.arrow, false);
    o.carshow = false;
    o.arrowshow = false;
}

}  // namespace game
