// A group of fleeing cars on the streets of a region: from rank 5 on it shuffles its cars and sends
// the first one out; the chase and the city hub then ask for the next one, one at a time.
#pragma once

#include "engine/core/TypeBuilder.hpp"
#include "game/city/TrafficGroup.hpp"
#include "game/common/RankFollowers.hpp"

namespace game {

class carcheck : public TrafficGroup, public TrafficSelector {
public:
    std::vector<engine::Ref<engine::SceneObject>> cars;  // designer value: entries; child 0 is the car

    // From rank 5: shuffles the cars and switches the first one on. Also told by the officer at the
    // moment the rank becomes 5.
    void checkcars() override;
    // The same without the rank test.
    void checkcars1();
    // The next car of the shuffled list, until every car has run once.
    void activatecar() { release(); }

    std::vector<engine::Ref<engine::SceneObject>>& vehicles() override { return cars; }
    engine::SceneObject* vehicleOf(engine::SceneObject& entry) const override { return entry.child(0); }

    void start() override { checkcars(); }

    static void describe(engine::TypeBuilder<carcheck>& t) {
        t.field("cars", &carcheck::cars).state("i", &carcheck::i)
            .op("checkcars", &carcheck::checkcars).op("checkcars1", &carcheck::checkcars1)
            .op("activatecar", &carcheck::activatecar);
    }
};

}  // namespace game
