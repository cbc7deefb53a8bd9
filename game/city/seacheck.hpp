// A group of vehicles released one at a time on request: the heavy cars of region 1, the boats and
// jet skis of the water chases, the helicopter's targets, the street gangs. From rank 5 it shuffles
// its list on its first frame; it never starts a vehicle by itself.
#pragma once

#include "engine/core/TypeBuilder.hpp"
#include "game/city/TrafficGroup.hpp"

namespace game {

class seacheck : public TrafficGroup {
public:
    std::vector<engine::Ref<engine::SceneObject>> seas;  // designer value: the vehicles themselves

    // From rank 5: shuffles the list (run on the first frame).
    void checkseas();
    // The next vehicle of the list, until every one has run once; false once none is left, so that a
    // mission waiting for it can end instead.
    bool activatecar() { return release(); }

    std::vector<engine::Ref<engine::SceneObject>>& vehicles() override { return seas; }
    engine::SceneObject* vehicleOf(engine::SceneObject& entry) const override { return &entry; }

    void start() override { checkseas(); }

    static void describe(engine::TypeBuilder<seacheck>& t) {
        t.field("seas", &seacheck::seas).state("i", &seacheck::i)
            .op("checkseas", &seacheck::checkseas).op("activatecar", &seacheck::activate);
    }

private:
    void activate() { release(); }
};

}  // namespace game
