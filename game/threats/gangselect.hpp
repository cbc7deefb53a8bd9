// Opens the gang zones: from rank 5 on, four of the city's gang spots chosen at random on each start.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class gangselect : public engine::Component, public GangSelector {
public:
    game::LevelLoader levelLoader{this};
    std::vector<engine::Ref<engine::SceneObject>> gangs;  // the gang spots; child 0 of each is its zone

    // At rank 5 and above: shuffles the spots and shows the zones of the first four.
    void checkgangs() override;
    // The same at any rank.
    void checkgangs1();

    void start() override { checkgangs(); }

    static void describe(engine::TypeBuilder<gangselect>& t) {
        t.field("gangs", &gangselect::gangs).op("checkgangs", &gangselect::checkgangs).op("checkgangs1", &gangselect::checkgangs1);
    }
};

}  // namespace game
