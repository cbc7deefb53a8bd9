// The third station's floor zone: its hiring panel is up while the officer stands in it.
#pragma once

#include "game/station/StationZone.hpp"

namespace game {

class blockbase3 : public StationZone {
public:
    blockbase3() : StationZone(false) {}

    static void describe(engine::TypeBuilder<blockbase3>& t) { t.field("mainpanel", &blockbase3::mainpanel); }
};

}  // namespace game
