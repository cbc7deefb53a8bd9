// The witnesses of the muggings, shown one at a time in a shuffled order: the first at once, each
// further one 10 s after the previous suspect was jailed.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/common/StreetLife.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class witnesChose : public engine::Component, public Witnesses {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneObject>> witness;  // the witnesses

    // ---- State -------------------------------------------------------------------------------------
    int j = 0;  // the next witness to show

    // Shuffles the witnesses and shows the first.
    void checkwitness();
    void dismiss(engine::SceneObject& w) override;
    void enablWit() override;
    void enabnow();

    void start() override;

    static void describe(engine::TypeBuilder<witnesChose>& t);

private:
    void shownext();
};

}  // namespace game
