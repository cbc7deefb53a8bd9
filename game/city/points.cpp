/*
 * Moves a vehicle through the waypoint network and tests each waypoint's neighbours. driveOn()
 * asks the waypoint in `to` for its next one and passes `from`, so that wayOn() can leave that one
 * out of the draw. The vehicle's place is held by the caller's two references alone; the waypoints
 * keep no record of who passes.
 */
#include "game/city/points.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneObject.hpp"

namespace game {

namespace {

bool offersWayOn(const points& at, const points& from) {
    for (const engine::Ref<points>& next : at.neighbors)
        if (next && next.get() != &from) return true;
    return false;
}

}  // namespace

points* points::wayOn(const points* from, engine::Random& random) const {
    std::vector<points*> ways;
    for (const engine::Ref<points>& next : neighbors)
        if (next && next.get() != from) ways.push_back(next.get());
    // A neighbour listed twice is in `ways` twice, so it is drawn twice as often.
    if (!ways.empty()) return ways[static_cast<std::size_t>(random.rangeInt(0, static_cast<int>(ways.size())))];
    for (const engine::Ref<points>& next : neighbors)
        if (next) return next.get();
    return nullptr;
}

void points::driveOn(engine::Ref<points>& to, engine::Ref<points>& from, engine::Random& random,
                     const engine::SceneObject& vehicle, bool& warned) {
    if (!to) return;
    points* next = to->wayOn(from.get(), random);
    if (!next) {
        // The vehicle stays where it is rather than look for a way on each step.
        if (!warned) {
            warned = true;
            engine::log::warning(vehicle.path() + ": waypoint " + to->object().path() +
                                 " has no neighbour; it stops there");
        }
        return;
    }
    // `from` must take the old target before `to` is overwritten: driving A to B with C next gives
    // from = B, to = C.
    from = to;
    to = next;
}

std::string points::checkRoutes(const points& waypoint) {
    if (waypoint.neighbors.empty()) return "a waypoint needs at least one neighbour";
    for (const engine::Ref<points>& next : waypoint.neighbors) {
        // Tested first, because the lines below dereference `next`.
        if (!next) return "neighbors lists an unset waypoint";
        if (next.get() == &waypoint) return "neighbors lists the waypoint itself";
        // A vehicle arriving at `next` from here must be able to drive on without turning back.
        if (!offersWayOn(*next, waypoint))
            return "its neighbour " + next->object().path() +
                   " leads only back here: a vehicle coming from here would have no way on";
    }
    return {};
}

}  // namespace game
