// What the two traffic groups (carcheck, seacheck) share: a list of vehicles that is shuffled once
// the player's rank is high enough and then switched on one after another, each vehicle once per run.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/state/LevelLoader.hpp"

namespace engine {
class SceneObject;
}

namespace game {

class TrafficGroup : public engine::Component {
public:
    static constexpr int kShuffleRank = 5;  // below this rank the group keeps its scene order and waits

    LevelLoader levelLoader{this};
    int i = 0;  // index of the next vehicle to switch on

    // Switches the next vehicle on; false (and nothing changes) once every entry has been used.
    bool release();
    // The group's list in the scene, and the vehicle an entry stands for.
    virtual std::vector<engine::Ref<engine::SceneObject>>& vehicles() = 0;
    virtual engine::SceneObject* vehicleOf(engine::SceneObject& entry) const = 0;

protected:
    // True when the saved rank lets the group start.
    bool rankAllows();
    // Every order equally likely: for k from 0 to count - 2, j is drawn from [k, count) and the entries
    // at k and j swap, so a seeded run always gives the same order.
    void shuffle();

private:
    bool warned_ = false;  // a broken entry is said once per group
};

}  // namespace game
