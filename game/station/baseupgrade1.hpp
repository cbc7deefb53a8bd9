// The second station's level (0..3, saved as "baseunlock1"), in the east district: its level-ups open
// hiring slots and bring the large prison. Unlike the others its press names no interstitial.
#pragma once

#include "game/station/StationLevel.hpp"

namespace game {

class baseupgrade1 : public StationLevel {
public:
    baseupgrade1();

    static void describe(engine::TypeBuilder<baseupgrade1>& t);
};

}  // namespace game
