// A waypoint of the route network the fleeing cars, boats and jet skis drive: from one waypoint a
// vehicle goes on to one of its neighbours, never straight back to the one it came from. The network
// is checked when the scene loads, so that no vehicle can reach a waypoint that offers it no way on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"

namespace game {

class points : public engine::Component {
public:
    std::vector<engine::Ref<points>> neighbors;  // designer value: the waypoints reachable from here

    // A neighbour other than `from`, drawn uniformly; `from` itself when it is the only way on; null
    // when there is no neighbour at all.
    points* wayOn(const points* from, engine::Random& random) const;

    // Moves a vehicle driving to `to` from `from` on by one waypoint. At a dead end it stays where it
    // is, and the first time `warned` is clear it warns once, naming `vehicle`.
    static void driveOn(engine::Ref<points>& to, engine::Ref<points>& from, engine::Random& random,
                        const engine::SceneObject& vehicle, bool& warned);

    // The load-time rule: at least one neighbour, none of them unset or this waypoint itself, and each
    // neighbour offers a way on other than straight back here. Empty when it holds.
    static std::string checkRoutes(const points& waypoint);

    static void describe(engine::TypeBuilder<points>& t) {
        t.field("neighbors", &points::neighbors).check(&points::checkRoutes);
    }
};

}  // namespace game
