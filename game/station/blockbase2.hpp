// The second station's floor zone: its hiring panel is up while the officer stands in it.
#pragma once

#include "game/station/StationZone.hpp"

namespace game {

class blockbase2 : public StationZone {
public:
    blockbase2() : StationZone(false) {}

    static void describe(engine::TypeBuilder<blockbase2>& t) { t.field("mainpanel", &blockbase2::mainpanel); }
};

}  // namespace game
