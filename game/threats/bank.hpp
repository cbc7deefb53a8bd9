// Something in the street that goes away at a set rank (the bank's front before its robbery).
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "game/state/LevelLoader.hpp"

namespace game {

class policemain;

class bank : public engine::Component {
public:
    game::LevelLoader levelLoader{this};

    // ---- Designer values -------------------------------------------------------------------------
    int unlockrank = 100;  // ranks at which the object hides; 100 never comes
    int unlockrank1 = 100;
    int unlockrank2 = 100;

    // ---- State -------------------------------------------------------------------------------------
    engine::Ref<policemain> police;  // found by the tag "police"
    bool one = false;                // already hidden

    void start() override;
    void update() override;

    static void describe(engine::TypeBuilder<bank>& t);

private:
    void test();
};

}  // namespace game
