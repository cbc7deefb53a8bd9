// The third station's level (0..3, saved as "baseunlock2"), in the west district: its level-ups open
// hiring slots and bring the large prison. Its press reads the level before the money.
#pragma once

#include "game/station/StationLevel.hpp"

namespace game {

class baseupgrade2 : public StationLevel {
public:
    baseupgrade2();

    static void describe(engine::TypeBuilder<baseupgrade2>& t);
};

}  // namespace game
