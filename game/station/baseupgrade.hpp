// The first station's level (0..4, saved as "baseunlock"): its level-ups open the weapon shop and the
// hiring slots, bring the large prison, the SWAT unit and the car shop, and finish the tutorial's
// fourth stage.
#pragma once

#include "game/station/StationLevel.hpp"

namespace game {

class baseupgrade : public StationLevel {
public:
    baseupgrade();

    // Fires the "tut8" prompt; nothing in the game calls it, a scene may bind it.
    void extendshow();

    static void describe(engine::TypeBuilder<baseupgrade>& t);
};

}  // namespace game
